#pragma once

#include "core/document/ChannelRows.h"

class CTEVView;

// The Edit menu's channel-row commands on the grid's selected channels, in the
// bank the grid shows. Each gathers the form first, works on the record store
// (core/document/ChannelRows), shows the store again, keeps the rows it
// touched selected and is one undo step.
namespace rowcommands {

channelrows::Bank ShownBank(const CTEVView& view);

void Cut(CTEVView& view);
void Copy(CTEVView& view);
void Paste(CTEVView& view);
void Delete(CTEVView& view);
void InsertEmpty(CTEVView& view);
void Move(CTEVView& view, int direction);
void Sort(CTEVView& view, channelrows::SortKey key);

} // namespace rowcommands
