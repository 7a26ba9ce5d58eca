#pragma once

// Language texts ("S02%05d") and messages ("S01%05d") of printing that the
// code looks up by number. The report's section titles, labels and column
// headers are the form's own texts (core/settings/TextIds.h).
namespace reporttext {

// --- Texts ------------------------------------------------------------------
constexpr int kPageOf = 2150; // footer: page number and page count, "%d" twice
constexpr int kPreviewCaption = 2151;
constexpr int kPreviewPrint = 2152;
constexpr int kPreviewPrevious = 2153;
constexpr int kPreviewNext = 2154;
constexpr int kPreviewZoomIn = 2155;
constexpr int kPreviewZoomOut = 2156;
constexpr int kPreviewFit = 2157;
constexpr int kPreviewClose = 2158;

constexpr int kAllTexts[] = {kPageOf,          kPreviewCaption, kPreviewPrint,
                             kPreviewPrevious, kPreviewNext,    kPreviewZoomIn,
                             kPreviewZoomOut,  kPreviewFit,     kPreviewClose};

// --- Messages -----------------------------------------------------------------
constexpr int kMsgPrintFailed = 2150; // the printer is missing or refused the job
constexpr int kMsgNoPrinter = 2151;   // no printer and no PDF file chosen
constexpr int kMsgPdfFailed = 2152;   // followed by the path of the PDF file

constexpr int kAllMessages[] = {kMsgPrintFailed, kMsgNoPrinter, kMsgPdfFailed};

} // namespace reporttext
