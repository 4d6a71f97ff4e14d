/*
 * Supplies the table of commands that macros may hold and the two lookups over it. Constant seed
 * tables list names and ids; the first call of a list function turns its table into a list that
 * then stays unchanged until the program ends. FindMacroCommand goes from an event's id to an
 * entry while recording, and IsMacroCommandName checks element names when a macro is played. Both
 * walk the lists in the same fixed order and stop at the first match.
 */
#include "controls/MacroCommandLists.h"

#include <wx/defs.h>
#include <wx/xrc/xmlres.h>

#include <cwchar>

namespace {

// An id of 0 stands for the id the resource system gives the name.
struct MacroCommandSeed {
    const char* name;
    int id;
};

// Undo and redo appear here and among the editor's commands. A lookup by id returns this list's
// entry, which carries the same name and id.
const MacroCommandSeed ViewSeeds[] = {
    {"CMD_DELWINDOW", 0},       {"CMD_EDITFONT", 0},     {"wxID_PASTE", wxID_PASTE},
    {"wxID_COPY", wxID_COPY},   {"wxID_CUT", wxID_CUT},  {"CMD_COPYBRACKETS", 0},
    {"CMD_COPYBRACKETS", 0},    {"CMD_PAGEBREAK", 0},    {"CMD_UPDATEALLGRAPHS", 0},
    {"CMD_NEWDIAGRAM", 0},      {"CMD_NEWEQUATIONS", 0}, {"CMD_NEWGRAPH", 0},
    {"CMD_UPDATEGRAPH", 0},     {"wxID_UNDO", wxID_UNDO}, {"wxID_REDO", wxID_REDO},
};

const MacroCommandSeed DiagramSeeds[] = {
    {"CMD_SELECTDIAGRAM", 0}, {"CMD_ADDGRAPH", 0},       {"CMD_MODIFYGRAPH", 0},
    {"CMD_SELECTGRAPH", 0},   {"CMD_MODIFYDIAGRAM", 0},  {"CMD_MODIFYFOURIERSETTINGS", 0},
    {"CMD_MODIFYLEGEND", 0},  {"CMD_ADDLABEL", 0},       {"CMD_MODIFYLABEL", 0},
    {"CMD_SELECTLABEL", 0},   {"CMD_SECONDDIAGRAM", 0},  {"CMD_POSTPROC", 0},
    {"CMD_AUTOX", 0},         {"CMD_AUTOY", 0},          {"CMD_DELLABEL", 0},
    {"CMD_DELALLLABELS", 0},  {"CMD_SHOWLABELS", 0},     {"CMD_MOVELABEL", 0},
    {"CMD_MARK", 0},          {"CMD_PEAK", 0},           {"CMD_MIN", 0},
    {"CMD_MAX", 0},           {"CMD_LEFT", 0},           {"CMD_RIGHT", 0},
    {"CMD_LEGENDONTOP", 0},   {"CMD_DELETEALLGRAPHS", 0}, {"CMD_DELETEGRAPH", 0},
    {"CMD_GRAPHCOPY", 0},
};

const MacroCommandSeed EditSeeds[] = {
    {"CMD_FONTHEIGHT", 0},     {"CMD_RESIZEWINDOW", 0},      {"CMD_SETEDITSELECTION", 0},
    {"CMD_EDITINSERT", 0},     {"CMD_EDITDELETE", 0},        {"CMD_EDITBACKSPACE", 0},
    {"CMD_EDITRETURN", 0},     {"CMD_SPREADCOPY", 0},        {"CMD_COMMENTFONT", 0},
    {"CMD_FONTBOLD", 0},       {"CMD_FONTUNDERLINE", 0},     {"CMD_FONTITALIC", 0},
    {"CMD_FRACTIONVIEW", 0},   {"CMD_SHOWALLBRACKETS", 0},   {"CMD_HIDEDIAGS", 0},
    {"CMD_MARKLABELS", 0},     {"CMD_EXTENDSEL", 0},         {"wxID_SELECTALL", wxID_SELECTALL},
    {"wxID_REDO", wxID_REDO},  {"wxID_UNDO", wxID_UNDO},
};

const MacroCommandSeed GeneralSeeds[] = {
    {"wxID_REVERT", wxID_REVERT},
};

// N is deduced from the table, so a seed added to a table needs no count changed elsewhere.
template <std::size_t N>
MacroCommandList BuildList(const MacroCommandSeed (&seeds)[N])
{
    MacroCommandList list;
    for (const MacroCommandSeed& seed : seeds) {
        // The entry is filled in place, so AppendNew has to come before Current.
        list.AppendNew();
        MacroCommandEntry& entry = list.Current();
        entry.Name = wxString(seed.name).wc_str();
        // {"wxID_COPY", wxID_COPY} keeps the toolkit's constant, while {"CMD_MARK", 0} gets
        // XRCID("CMD_MARK"), the id a menu item of that name has in the XRC resources.
        entry.Id = seed.id != 0 ? seed.id : XRCID(seed.name);
    }
    return list;
}

// The counts 4 and 5 are the lengths of the prefixes and must change with them. The comparison is
// case-sensitive.
bool IsRecordableName(const ZTPStr& name)
{
    return std::wcsncmp(name, L"CMD_", 4) == 0 || std::wcsncmp(name, L"wxID_", 5) == 0;
}

// The returned pointer leads into a static list, so callers may keep it but must not delete it.
template <typename Visit>
const MacroCommandEntry* FindInLists(Visit matches)
{
    for (const MacroCommandList* list : {&ViewMacroCommands(), &DiagramMacroCommands(),
                                         &EditMacroCommands(), &GeneralMacroCommands()})
        for (const MacroCommandEntry& entry : *list)
            if (matches(entry))
                return &entry;
    return nullptr;
}

} // namespace

const MacroCommandList& ViewMacroCommands()
{
    // Built once, at the first call, which is also when the resource ids are looked up.
    static const MacroCommandList list = BuildList(ViewSeeds);
    return list;
}

const MacroCommandList& DiagramMacroCommands()
{
    static const MacroCommandList list = BuildList(DiagramSeeds);
    return list;
}

const MacroCommandList& EditMacroCommands()
{
    static const MacroCommandList list = BuildList(EditSeeds);
    return list;
}

const MacroCommandList& GeneralMacroCommands()
{
    static const MacroCommandList list = BuildList(GeneralSeeds);
    return list;
}

const MacroCommandEntry* FindMacroCommand(int id)
{
    return FindInLists([id](const MacroCommandEntry& entry) {
        return entry.Id == id && IsRecordableName(entry.Name);
    });
}

// The whole name has to match, including case. The name must not be null, since it goes straight
// to wcscmp.
bool IsMacroCommandName(const wchar_t* name)
{
    return FindInLists([name](const MacroCommandEntry& entry) {
        return std::wcscmp(entry.Name, name) == 0;
    }) != nullptr;
}
