#pragma once
// The writer moved below the expression library, which saves graph files with it too.
#include "platform/AtomicFileWriter.h"
