// Integration::PostLogRecord: the debug-log upload to the service's records endpoint.
#pragma once

#include "src/Rpc/RestClient.h"
#include "src/Util/LogUtils.h"

#include "engine/tasks/Task.h"

#include <string>
#include <string_view>

namespace Integration {

// POSTs body as text to origin + path (a path from LogUtils::RecordRequestPath) through rest,
// and gives the answer's status with its name ("NotFound") and the status text. A transfer that
// got no answer gives status 0, "ConnectionFailed" and the transport's error; a time-out gives
// status 0, "RequestTimeout". Never throws.
Engine::Task<Util::LogUtils::HttpAnswer> PostLogRecord(Rpc::RestClient& rest, std::string origin, std::string path,
                                                       std::string body);

// The name of an HTTP status code as the records answer shows it ("ServiceUnavailable"); the
// number as text for a code without one.
std::string HttpStatusName(int status);

} // namespace Integration
