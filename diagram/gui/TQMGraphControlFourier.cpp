// The Fourier mode of a diagram window's helper variable (the class's other files: see
// TQMGraphControl.h).

#include "diagram/gui/TQMGraphControl.h"

void TQMGraphControl::OnFourierDialog() {}
