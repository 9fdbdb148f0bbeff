/*
 * Formats a score as decimal text and hands out the extra shooter, holding the caller until its
 * tune has played.
 */
#include "player/score.h"

#include <array>

#include "pc/dos.h"
#include "player/status_line.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

struct Note {
    unsigned hz;
    unsigned ms;
};

constexpr std::array<Note, 9> kExtraShooterTune = {{
    {100, 300},
    {200, 200},
    {300, 100},
    {400, 300},
    {300, 200},
    {400, 400},
    {500, 300},
    {400, 200},
    {500, 400},
}};
constexpr Note kQuietExtraShooter = {15000, 300};

}  // namespace

void writeScoreText(uint32_t score, char (&text)[11])
{
    char reversed[kMaxScoreDigits];
    int length = 0;
    // Digits come out lowest first, 305 as 5, 0, 3, and are turned round below. Testing after the
    // first pass lets a score of 0 give "0".
    do {
        reversed[length++] = static_cast<char>('0' + score % 10);
        score /= 10;
    } while (score != 0);
    for (int i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
    text[length] = '\0';
}

void awardExtraShooter()
{
    world.bonusPoints = 0;
    ++world.playersLeft;
    // Drawn before the tune, so the new icon shows during its 2.4 seconds; it must follow the
    // increment, as it also caps playersLeft.
    drawSpareShooters();
    // Blocking, like the death sound; any timed tone that was running ends with it.
    if (settings.soundEffects != 0) {
        for (const Note& note : kExtraShooterTune) {
            pc::sound(note.hz);
            pc::delay(note.ms);
        }
    } else {
        pc::sound(kQuietExtraShooter.hz);
        pc::delay(kQuietExtraShooter.ms);
    }
    pc::nosound();
}

}  // namespace tangleroo
