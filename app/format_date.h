#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// The local date text of a valid date in the classic locale: mm/dd/yy.
wxString FormatDate(const wxDateTime& date);
