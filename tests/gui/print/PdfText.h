#pragma once

// A PDF file read back with pdftotext: the text of each page as -layout puts
// it, and every word with its box (-bbox, in points from the page's top-left
// corner). Read fails (ok false) on a missing or unreadable file.
#include "TestSupport.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct PdfWord {
    int page = 0; // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfText {
    bool ok = false;
    double pageWidth = 0;
    double pageHeight = 0;
    QStringList pages; // -layout text of each page
    QList<PdfWord> words;

    int PageCount() const { return static_cast<int>(pages.size()); }

    // Words of a page (0: every page) whose text matches exactly.
    QList<PdfWord> Find(const QString& text, int page = 0) const {
        QList<PdfWord> found;
        for (const PdfWord& w : words)
            if (w.text == text && (page == 0 || w.page == page))
                found.append(w);
        return found;
    }

    // Words of a page lying above (smaller y than) the given y.
    QList<PdfWord> Above(int page, double y) const {
        QList<PdfWord> found;
        for (const PdfWord& w : words)
            if (w.page == page && w.yMax < y)
                found.append(w);
        return found;
    }

    static PdfText Read(const QString& path) {
        PdfText pdf;
        const std::string quoted = testsupport::Quote(path.toStdString());
        const testsupport::RunResult layout =
            testsupport::Run("pdftotext -layout " + quoted + " -");
        const testsupport::RunResult bbox = testsupport::Run("pdftotext -bbox " + quoted + " -");
        if (layout.status != 0 || bbox.status != 0)
            return pdf;
        pdf.pages = QString::fromUtf8(layout.out.c_str()).split(QLatin1Char('\f'));
        if (!pdf.pages.isEmpty() && pdf.pages.last().trimmed().isEmpty())
            pdf.pages.removeLast();

        const QString html = QString::fromUtf8(bbox.out.c_str());
        static const QRegularExpression pageRe(
            QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
        static const QRegularExpression wordRe(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        int page = 0;
        const QStringList lines = html.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QRegularExpressionMatch p = pageRe.match(line);
            if (p.hasMatch()) {
                ++page;
                pdf.pageWidth = p.captured(1).toDouble();
                pdf.pageHeight = p.captured(2).toDouble();
                continue;
            }
            const QRegularExpressionMatch m = wordRe.match(line);
            if (!m.hasMatch())
                continue;
            PdfWord w;
            w.page = page;
            w.xMin = m.captured(1).toDouble();
            w.yMin = m.captured(2).toDouble();
            w.xMax = m.captured(3).toDouble();
            w.yMax = m.captured(4).toDouble();
            w.text = m.captured(5)
                         .replace(QLatin1String("&lt;"), QLatin1String("<"))
                         .replace(QLatin1String("&gt;"), QLatin1String(">"))
                         .replace(QLatin1String("&quot;"), QLatin1String("\""))
                         .replace(QLatin1String("&amp;"), QLatin1String("&"));
            pdf.words.append(w);
        }
        pdf.ok = page == pdf.PageCount() && page > 0;
        return pdf;
    }
};

// Points per 0.1 mm.
constexpr double kPointsPerUnit = 72.0 / 254.0;
