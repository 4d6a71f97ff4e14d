#include "app/QMXmlResource.h"

QMXmlResource* QMXmlResource::Get() {
    static QMXmlResource* instance = nullptr;
    if (!instance) instance = new QMXmlResource;
    wxXmlResource* previous = wxXmlResource::Set(instance);
    // The toolkit makes a plain resource object of its own when asked before us.
    if (previous && previous != instance) delete previous;
    return instance;
}
