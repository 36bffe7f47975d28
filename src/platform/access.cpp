// Names of the accessible roles, for dumps and test messages.
#include "platform/access.h"

namespace tidewell::platform {

// Gives every AccessRole a fixed lowercase English name through a switch with one case per
// enumerator. These names are separate from the ones tools receive on Linux, which come from
// atspiRoleName after atspiRole maps the role, so renaming one here changes only dumps and test
// messages.
const char* AccessRoleName(AccessRole role) {
    switch (role) {
        case AccessRole::Window: return "window";
        case AccessRole::Dialog: return "dialog";
        case AccessRole::Group: return "group";
        case AccessRole::TabList: return "tab list";
        case AccessRole::PageTab: return "page tab";
        case AccessRole::Page: return "page";
        case AccessRole::Label: return "label";
        case AccessRole::Heading: return "heading";
        case AccessRole::Button: return "button";
        case AccessRole::CheckBox: return "check box";
        case AccessRole::RadioGroup: return "radio group";
        case AccessRole::RadioButton: return "radio button";
        case AccessRole::ComboBox: return "combo box";
        case AccessRole::ListItem: return "list item";
        case AccessRole::List: return "list";
        case AccessRole::Entry: return "entry";
        case AccessRole::Link: return "link";
        case AccessRole::Table: return "table";
        case AccessRole::ColumnHeader: return "column header";
        case AccessRole::RowHeader: return "row header";
        case AccessRole::Cell: return "cell";
        case AccessRole::Image: return "image";
        case AccessRole::Chart: return "chart";
        case AccessRole::ScrollArea: return "scroll area";
        case AccessRole::Separator: return "separator";
    }
    // Reached only by a value outside the enumerators, for example an integer cast to AccessRole.
    // Returning "?" keeps a dump printable instead of falling off the end of a function that must
    // return a pointer.
    return "?";
}

}  // namespace tidewell::platform
