// Editing a new row's name and date in place: typed characters overwrite the field from its
// first place on, wrapping round; Enter or Escape ends it. There is no deleting, so a field
// always keeps its full length.
#pragma once

#include <cstdint>

namespace tangleroo {

// Blinking red on the current background.
void editNameField(int16_t row);
void editDateField(int16_t row);
// The next key with a code of 32 or more, or Enter (13) or Escape (27); other control
// codes, the leading zero of an extended key among them, are dropped.
int readEntryKey();

}  // namespace tangleroo
