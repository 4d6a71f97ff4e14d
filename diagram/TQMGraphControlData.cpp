/*
 * Appends one function entry when the data is default-constructed.
 */
#include "diagram/TQMGraphControlData.h"

TQMGraphControlData::TQMGraphControlData() {
    Functions.AppendNew();
}
