#pragma once
// Common base of the records that document files are read into and written from.

class QMDataIOObj {};
