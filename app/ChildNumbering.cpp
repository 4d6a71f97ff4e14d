/*
 * Derives window ids from the order of the children and decides whether a reset of the change
 * record keeps the modified flag.
 */
#include "app/ChildNumbering.h"

namespace ChildNumbering {

std::vector<ChildIds> Number(const std::vector<ChildKind>& children)
{
    std::vector<ChildIds> ids;
    ids.reserve(children.size());
    int diagrams = 0;
    int pictures = 0;
    int equations = 0;
    for (const ChildKind kind : children) {
        switch (kind) {
        case ChildKind::Diagram:
            // Counted up before use: Diagram, Other, Diagram give 2001, 0 and 2002.
            ids.push_back({DiagramBase + ++diagrams, 0});
            break;
        case ChildKind::Picture:
            ids.push_back({PictureBase + ++pictures, 0});
            break;
        case ChildKind::Equations:
            ++equations;
            ids.push_back({EquationsBase + equations, EquationsEditorBase + equations});
            break;
        case ChildKind::Other:
            // An empty entry keeps the result's indices equal to the children's.
            ids.push_back({});
            break;
        }
    }
    return ids;
}

}  // namespace ChildNumbering

EditorReset EditorReset::For(EditorResetCause cause)
{
    return {cause == EditorResetCause::Renumbering, true};
}
