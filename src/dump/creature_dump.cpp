/*
 * Writes the state of the creatures as JSON, one named array per kind with one object per
 * creature. The loops run to the counts in settings, not to the array capacities, and they include
 * inactive creatures, so an object's position in its array is the creature's index. Pointers are
 * never written as such: imageIndex turns a sprite into its place in the kind's image table, and a
 * segment's leader becomes an array index. Earwigs and worms share writeBonusTarget; the other
 * kinds list their own fields.
 */
#include "dump/creature_dump.h"

#include <cstdint>

#include "creatures/creature_tables.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// `images` holds each image's first byte, or arrays whose data() is it.
const uint8_t* firstByte(const uint8_t* image) { return image; }
// Tables of plain pointers take the overload above, which wins over this template on an equal
// match; this one serves tables whose elements are arrays.
template <typename Image>
const uint8_t* firstByte(const Image& image)
{
    return image.data();
}

// Compares addresses, not pixels, so a sprite is found only if it points at the first byte of an
// image in this very table. A Spider whose sprite is SpiderImages[2] gives 2; a null sprite, or
// one from another table, gives -1.
template <typename Images>
int imageIndex(const Images& images, const uint8_t* sprite)
{
    int index = 0;
    for (const auto& image : images) {
        if (firstByte(image) == sprite) return index;
        ++index;
    }
    return -1;
}

// The kind must be the target's own, because its image table is the one searched; with another
// kind's table the sprite would come out as -1.
void writeBonusTarget(JsonWriter& json, const BonusTarget& target, const BonusTargetKind& kind)
{
    json.beginObject();
    json.number("x", target.x);
    json.number("y", target.y);
    json.number("active", target.active);
    json.number("fromLeft", target.fromLeft);
    json.number("sprite", imageIndex(kind.images, target.sprite));
    json.number("imageTimer", target.imageTimer);
    json.number("appearTimer", target.appearTimer);
    json.endObject();
}

}  // namespace

void writeSpidersJson(JsonWriter& json)
{
    json.beginArray("spiders");
    // The count is not checked here, so settings.numSpiders must not exceed kSpidersCapacity, 20.
    for (int i = 0; i < settings.numSpiders; ++i) {
        const Spider& spider = spiders[i];
        json.beginObject();
        json.number("x", spider.x);
        json.number("y", spider.y);
        json.number("image", spider.image);
        json.number("imageTimer", spider.imageTimer);
        // Written beside image because the two can differ: Spider::reset() sets image to 0 but
        // leaves sprite alone until animate() next changes it.
        json.number("sprite", imageIndex(SpiderImages, spider.sprite));
        json.number("diagonalSteps", spider.diagonalSteps);
        json.number("verticalSteps", spider.verticalSteps);
        json.number("active", spider.active);
        json.number("movingLeft", spider.movingLeft);
        json.number("heading", spider.heading);
        json.number("running", spider.running);
        // Counts down only while the spider is inactive; leaving or being shot sets it back to the
        // full delay.
        json.number("appearTimer", spider.appearTimer);
        json.endObject();
    }
    json.endArray();
}

void writeBeesJson(JsonWriter& json)
{
    json.beginArray("bees");
    for (int i = 0; i < settings.numBees; ++i) {
        const Bee& bee = bees[i];
        json.beginObject();
        json.number("x", bee.x);
        json.number("y", bee.y);
        json.number("active", bee.active);
        json.number("hits", bee.hits);
        json.number("imageTimer", bee.imageTimer);
        json.number("sprite", imageIndex(BeeImages, bee.sprite));
        json.endObject();
    }
    json.endArray();
}

void writeMosquitoesJson(JsonWriter& json)
{
    json.beginArray("mosquitoes");
    for (int i = 0; i < settings.numMosquitoes; ++i) {
        const Mosquito& mosquito = mosquitoes[i];
        json.beginObject();
        json.number("x", mosquito.x);
        json.number("y", mosquito.y);
        json.number("active", mosquito.active);
        // A mosquito keeps no sprite pointer, so its direction is the only record of which way its
        // image faces.
        json.number("movingRight", mosquito.movingRight);
        json.endObject();
    }
    json.endArray();
}

void writeDragonfliesJson(JsonWriter& json)
{
    json.beginArray("dragonflies");
    for (int i = 0; i < settings.numDragonflies; ++i) {
        const Dragonfly& dragonfly = dragonflies[i];
        json.beginObject();
        json.number("x", dragonfly.x);
        json.number("y", dragonfly.y);
        json.number("active", dragonfly.active);
        json.number("sprite", imageIndex(DragonflyImages, dragonfly.sprite));
        json.number("imageTimer", dragonfly.imageTimer);
        json.number("direction", dragonfly.direction);
        json.number("legLength", dragonfly.legLength);
        json.number("legTimer", dragonfly.legTimer);
        json.beginArray("stepTable");
        // Each entry becomes an unnamed [dx, dy] pair, and the whole table is written in its
        // stored order, whatever the current direction.
        for (const DragonflyStep& course : dragonfly.stepTable) {
            json.beginArray();
            json.number(course.dx);
            json.number(course.dy);
            json.endArray();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

void writeEarwigsJson(JsonWriter& json)
{
    json.beginArray("earwigs");
    for (int i = 0; i < settings.numEarwigs; ++i) writeBonusTarget(json, earwigs[i], kEarwigKind);
    json.endArray();
}

// The fields and their order match writeBonusTarget, with phase added between sprite and
// imageTimer.
void writeBeetlesJson(JsonWriter& json)
{
    json.beginArray("beetles");
    for (int i = 0; i < settings.numBeetles; ++i) {
        const Beetle& beetle = beetles[i];
        json.beginObject();
        json.number("x", beetle.x);
        json.number("y", beetle.y);
        json.number("active", beetle.active);
        json.number("fromLeft", beetle.fromLeft);
        json.number("sprite", imageIndex(BeetleImages, beetle.sprite));
        json.number("phase", beetle.phase);
        json.number("imageTimer", beetle.imageTimer);
        json.number("appearTimer", beetle.appearTimer);
        json.endObject();
    }
    json.endArray();
}

void writeWormsJson(JsonWriter& json)
{
    json.beginArray("worms");
    // In WormImages the left-facing pair comes first, so sprite 0 or 1 is a worm facing left and 2
    // or 3 one facing right.
    for (int i = 0; i < settings.numWorms; ++i) writeBonusTarget(json, worms[i], kWormKind);
    json.endArray();
}

void writeMillipedeSegmentsJson(JsonWriter& json)
{
    json.beginArray("millipedeSegments");
    for (int i = 0; i < settings.numSegments; ++i) {
        const MillipedeSegment& segment = millipedeSegments[i];
        json.beginObject();
        json.number("x", segment.x);
        json.number("y", segment.y);
        json.number("stepsLeft", segment.stepsLeft);
        json.number("climbing", segment.climbing);
        json.number("alive", segment.alive);
        json.number("state", segment.state);
        json.number("nextState", segment.nextState);
        // Subtracting the array's start gives the leader's index: a leader at
        // &millipedeSegments[4] is written as 4, and a segment without one as -1. This holds only
        // while leader points into millipedeSegments.
        json.number("leader", segment.leader == nullptr ? -1 : segment.leader - millipedeSegments);
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
