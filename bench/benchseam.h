#pragma once
// The desktop seam of the benchmark programs: a message goes to standard error and marks the
// run as failed, a question is answered No, and the clock is fixed where `clock` is set.

#include "platform/platform.h"

#include <QDateTime>
#include <QTextStream>

namespace bench {

class QuietSeam : public Platform::Seam {
public:
    void message(QWidget*, const QString& text, const QString&, Platform::Icon) override {
        QTextStream(stderr) << "message: " << text << '\n';
        failed = true;
    }
    bool askYesNo(QWidget*, const QString&, const QString&, Platform::Icon) override {
        return false;
    }
    QDateTime now() override { return clock.isValid() ? clock : QDateTime::currentDateTime(); }

    bool failed = false;
    QDateTime clock;
};

} // namespace bench
