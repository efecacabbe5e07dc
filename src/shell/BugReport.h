// Bug reports and the recordings of window sessions, kept under the user's state folder.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Platform.h"

namespace velkor {

class TRecordingWriter;

// Writes a report folder named after the time into reportsFolder: the recording so far
// ("recording", replayable with --replay), the state dump ("state.json"), the screen as last
// shown ("screen.png"), the error text ("error.txt", when there is one) and the runtime's
// version ("version.txt"). Returns the folder, or empty when it could not be made.
std::string WriteBugReport(const std::string& reportsFolder, const platform::LocalTime& now,
                           TRecordingWriter* recording, const std::string& error);

// The file for a new session's recording in folder (made when missing), after removing the
// oldest of the recordings there so that, with the new one, `keep` remain. Empty when the
// folder cannot be made.
std::string NewSessionRecording(const std::string& folder, const platform::LocalTime& now,
                                size_t keep);

}  // namespace velkor
