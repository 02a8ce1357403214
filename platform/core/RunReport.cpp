/*
 * Saves the collected figures as JSON indented by two spaces, with a closing newline.
 */
#include "platform/core/RunReport.h"

#include "platform/core/FileUtil.h"

namespace zk {

bool RunReport::Write(const std::string& path) { return WriteOutputFile(path, data.dump(2) + "\n"); }

}  // namespace zk
