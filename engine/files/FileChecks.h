#pragma once
// Checks of the file system that the options' checks make before a run.

#include <optional>
#include <string>

namespace tarvelo {

// The first symbolic link on the way from `path` to its file that neither the user running the
// program nor root owns; none when there is no such link. Following a link that another user
// planted (in a folder others may write to) could replace any file the program may write.
std::optional<std::string> LinkOfAnotherUser(const std::string& path);

// The message that refuses such a link.
std::string ForeignLinkMessage(const std::string& link);

}  // namespace tarvelo
