#pragma once

class CSettings;
class MessageService;
class RadioDocument;

// File > Export Configuration and Import Configuration: the whole radio as a
// YAML text (the text of tevcli dump and load). Export writes the document's
// image; Import builds an image from the text over the document's and takes
// it in one undo step, the service values (tuning block, Manual Tune) left as
// the document has them. A text with errors changes nothing and the message
// names each error by line and column.
namespace configcommands {

void Export(const RadioDocument& document, CSettings& settings, MessageService& messages);
void Import(RadioDocument& document, CSettings& settings, MessageService& messages);

} // namespace configcommands
