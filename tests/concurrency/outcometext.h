#pragma once
// A store action's outcome as the desk processes report it, one line:
//   DONE | CONFLICT message | REFUSED message

#include "acceptance/acceptancestore.h"
#include "processing/processingstore.h"

namespace desktest {

inline QString acceptanceResult(const acceptance::Result& r) {
    switch (r.outcome) {
    case acceptance::Outcome::Done:
        return QStringLiteral("DONE");
    case acceptance::Outcome::Refused:
        return QStringLiteral("REFUSED ") + r.message;
    case acceptance::Outcome::Conflict:
        break;
    }
    return QStringLiteral("CONFLICT ") + r.message;
}

inline QString processingResult(processing::Outcome outcome, const QString& message) {
    if (outcome == processing::Outcome::Done)
        return QStringLiteral("DONE");
    if (outcome == processing::Outcome::Invalid)
        return QStringLiteral("REFUSED ") + message;
    return QStringLiteral("CONFLICT ") + message;
}

} // namespace desktest
