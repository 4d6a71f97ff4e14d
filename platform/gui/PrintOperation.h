#pragma once
// The GTK print operation behind a printer DC of the toolkit, for the few things the toolkit
// does not pass on. The program is built without GTK's headers: the operation is an opaque
// pointer, and its calls are found in the GTK library that the toolkit has loaded.

class wxDC;

// The operation of the running print (a GtkPrintOperation); null for other DCs, outside a print
// run and on other toolkits.
void* PrintOperationOf(wxDC& dc);

#ifdef __WXGTK__
#include <dlfcn.h>

// Finds a call of the loaded GTK library by its name; null where it has none.
template <class Call>
void FindToolkitCall(Call& call, const char* name)
{
    call = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}
#endif
