#pragma once
// The system's answer to which file a path names right now (device and file index), for the
// data layer's check that its database file was not replaced; installed with
// desk::setFileIdentityProbe(&Platform::fileIdentity).

#include "data/fileidentity.h"

namespace Platform {

desk::FileIdentity fileIdentity(const QString& path);

} // namespace Platform
