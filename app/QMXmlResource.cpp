#include "app/QMXmlResource.h"

#include "app/QMToolBarXmlHandler.h"
#include "app/QMZoomBoxXmlHandler.h"

QMXmlResource* QMXmlResource::Get() {
    static QMXmlResource* instance = nullptr;
    if (!instance) instance = new QMXmlResource;
    wxXmlResource* previous = wxXmlResource::Set(instance);
    // The toolkit makes a plain resource object of its own when asked before us.
    if (previous && previous != instance) delete previous;
    return instance;
}

void QMXmlResource::InstallHandlers() {
    QMXmlResource* resource = Get();
    resource->AddHandler(new QMZoomBoxXmlHandler);
    resource->AddHandler(new QMToolBarXmlHandler);
    resource->InitAllHandlers();
}
