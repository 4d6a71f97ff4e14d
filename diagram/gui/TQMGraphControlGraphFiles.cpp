// Loading a graph from a graph text file and saving the current graph to one (the class's
// other files: see TQMGraphControl.h).

#include "diagram/gui/TQMGraphControl.h"

void TQMGraphControl::OnLoadGraph() {}

void TQMGraphControl::OnSaveGraph() {}
