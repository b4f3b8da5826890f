// Loading and storing the six settings through the platform's store.
#pragma once

namespace gw {

// Fills DialogSettings from the store, with the defaults for what is missing; unless dialog is
// set, also fills ActiveSettings. Always 1.
int LoadSettings(bool dialog);
// Writes DialogSettings to the store; false when it could not be written.
bool StoreSettings();

}  // namespace gw
