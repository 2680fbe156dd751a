/*
 * Stands in for the platform seam in tests: each message, question, file pick, desktop open,
 * program start and window activation is appended to public lists that the test reads afterwards.
 * Answers to questions and file choices come from queues the test fills beforehand, one entry per
 * call; when a queue is empty, a question gets no and a file pick gets a default choice. It
 * installs itself when constructed and uninstalls itself when destroyed, so it must outlive every
 * call the code under test makes.
 */
#pragma once
// A seam for tests: records every message and question, answers from queues, and turns
// "end the program" into an exception the test can catch.

#include "platform/platform.h"

#include <QQueue>
#include <QStringList>
#include <stdexcept>

// Carries the code passed to endProgram, so a test can check it after catching.
struct ProgramEnded : std::runtime_error {
    explicit ProgramEnded(int code) : std::runtime_error("program ended"), code(code) {}
    int code;
};

class FakeSeam : public Platform::Seam {
public:
    struct Message {
        QString text;
        QString title;
        Platform::Icon icon;
    };
    FakeSeam() { Platform::setSeam(this); }
    ~FakeSeam() override { Platform::setSeam(nullptr); }

    void message(QWidget*, const QString& text, const QString& title,
                 Platform::Icon icon) override {
        messages.append({text, title, icon});
    }
    bool askYesNo(QWidget*, const QString& text, const QString&, Platform::Icon icon) override {
        questions.append(text);
        questionIcons.append(icon);
        return answers.isEmpty() ? false : answers.dequeue();
    }
    Platform::FileChoice openFile(QWidget*, const QString&, const QString& filter) override {
        lastFilter = filter;
        return files.isEmpty() ? Platform::FileChoice{} : files.dequeue();
    }
    Platform::FileChoice saveFile(QWidget*, const QString&, const QString& proposed,
                                  const QString& filter) override {
        lastFilter = filter;
        lastProposed = proposed;
        return files.isEmpty() ? Platform::FileChoice{} : files.dequeue();
    }
    // Records the path and reports success without opening anything.
    bool openWithDesktop(const QString& path) override {
        opened.append(path);
        return true;
    }
    bool startProgram(const QString& program, const QStringList& args) override {
        started.append(program + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
        // startSucceeds lets a test make program starts fail.
        return startSucceeds;
    }
    bool activateWindowTitled(const QString& title) override {
        activated.append(title);
        return true;
    }
    [[noreturn]] void endProgram(int code) override { throw ProgramEnded(code); }
    // A set clock fixes the time the code sees; otherwise the real time is used.
    QDateTime now() override { return clock.isValid() ? clock : QDateTime::currentDateTime(); }

    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages)
            out << m.text;
        return out;
    }
    // Empties the recorded lists only; the queues, activated and the last filter and proposed name
    // stay.
    void clear() {
        messages.clear();
        questions.clear();
        questionIcons.clear();
        opened.clear();
        started.clear();
    }

    QList<Message> messages;
    QStringList questions;
    QList<Platform::Icon> questionIcons; // beside `questions`, one per question
    QQueue<bool> answers;
    QQueue<Platform::FileChoice> files;
    QStringList opened, started, activated;
    QString lastFilter, lastProposed;
    bool startSucceeds = true;
    QDateTime clock;
};
