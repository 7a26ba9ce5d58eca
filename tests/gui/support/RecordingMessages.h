#pragma once

// A message service for a test that builds its objects by hand: every box is
// recorded and answered from a queue, every file dialog answered from a list
// of names, so no test waits on a modal loop and none needs the application.
#include "gui/controls/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

class RecordingMessages : public MessageService {
public:
    struct Box {
        QString text;
        unsigned type;
        bool onUiThread; // shown from the thread that owns the application
    };

    int Show(const QString& text, unsigned type = messages::kOk) override {
        boxes.append({text, type, QThread::currentThread() == mainThread});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return (type & messages::kButtonMask) == messages::kOk ? messages::kAnswerOk
                                                               : messages::kAnswerCancel;
    }

    QString PromptFile(bool save, const QString& proposed, const QString&) override {
        proposedNames.append(proposed);
        savedDialogs.append(save);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }

    QStringList Texts() const {
        QStringList texts;
        for (const Box& box : boxes)
            texts.append(box.text);
        return texts;
    }

    QThread* mainThread = QThread::currentThread();
    QList<Box> boxes;
    QList<int> answers;    // given to the next boxes, in order
    QStringList fileNames; // given to the next file dialogs; empty: Cancel
    QStringList proposedNames;
    QList<bool> savedDialogs;
};
