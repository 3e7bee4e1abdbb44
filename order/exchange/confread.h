// The two forms in which the host reports how it processed the laptop's
// orders, read into a CConfirmation: a fixed-layout text report, and an XML
// document. Both take LF and CR LF files alike.
//
// A file is taken whole or not at all: a file that cannot be read to its
// end, a text report cut off before its end, and XML that is not
// well-formed leave the confirmation empty, so that nothing is ever marked
// from half a file.
#pragma once

#include <string_view>

#include "confrecords.h"
#include "cstring.h"

enum class ConfReadResult {
  kOk,
  kCannotOpen,  // the file is not there or cannot be opened
  kReadError,   // the file could not be read to its end
  kIncomplete,  // the file ends before its report does
  kMalformed,   // not a well-formed XML document
};

// The text report: a state machine over its lines (keywords at the start
// of a line, case-sensitive; the lines of an order in fixed columns). An
// order that the host listed as loading but never processed is added at the
// end as "UNKNOWN<n>" with the message "Order Not Processed". Sets neither
// the file text nor, unless the report says when it started, the date.
ConfReadResult ReadTextConfirmation(std::string_view bytes, CConfirmation& out, CString* problem = nullptr);

// The XML document, read with QXmlStreamReader: "Confirmation", "Order",
// "Item" and "Warning" elements in document order, each "Item" and
// "Warning" belonging to the latest "Order" before it. As the laptop has
// always read these files, an element is taken only when its start tag
// begins after the first line and a blank or the line's end follows its
// name (an "<Order>" without attributes is not an order).
ConfReadResult ReadXmlConfirmation(std::string_view bytes, CConfirmation& out, CString* problem = nullptr);

// Whether the host sent the file as XML: its remote name ends in ".XML",
// compared in upper case.
bool IsXmlConfirmation(const CString& remoteName);

// Reads the file at the local path (a path of the confirmation list, with
// backslashes) whole, with the reader its remote name asks for. The text
// report shows its local path as the file name. On any failure the
// confirmation is left empty and `problem` (when given) says what went
// wrong, in a sentence for the user.
ConfReadResult ReadConfirmationFile(const CString& localPath, const CString& remoteName, CConfirmation& out,
                                    CString* problem = nullptr);

// The "date" attribute of the document's first "Confirmation" element;
// empty when there is none (or the document breaks off before it).
CString XmlConfirmationDate(std::string_view bytes);

// The date conversions of the XML attributes: "YYYY-MM-DDThh:mm:ss" to
// "MM/DD/YYYY hh:mm:ss" and "YYYY-MM-DD" to "MM/DD/YYYY".
CString XmlDateText(const CString& value);
