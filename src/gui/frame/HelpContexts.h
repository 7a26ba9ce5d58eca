#pragma once

#include <cstddef>

// Context numbers and the manual's topics. A context number is a control id,
// a dialog or form template number or a command id (they share one number
// space with the language texts); each topic is a page of the manual and an
// anchor on it. The table holds the same page names for every language.
struct HelpTopic {
    int context;
    const char* page;   // file name inside the language folder
    const char* anchor; // element id on the page; "" for its top
};

namespace helpcontexts {

// The contents page: Help > Index, and every context without a topic.
constexpr const char* kDefaultPage = "index.html";

// The topic of a context number; nullptr when the table has none.
const HelpTopic* Find(int context);

// The topic of a help request from a control of a dialog or form: the
// control's own id first, then the template it belongs to; nullptr when
// neither has one (the caller shows the default page).
const HelpTopic* Resolve(int controlId, int templateId);

// The whole table, for the checks that every topic exists.
const HelpTopic* Table(std::size_t& count);

} // namespace helpcontexts
