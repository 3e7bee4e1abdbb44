// Helpers shared by the layer's sources; not part of its interface.
#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>

namespace qipc::detail {

// FNV-1a, 32 bits.
std::uint32_t Fnv1a(const QByteArray& bytes);
// The runtime folder's path, not checked (see RuntimeFolder()): a cheap key
// for what was set up in a checked folder before.
QByteArray RuntimeFolderPath();
// Creates the folder (mode 0700) when missing and checks that it is a real
// folder owned by the user that group and others cannot reach; false with a
// reason otherwise.
bool EnsurePrivateFolder(const QByteArray& path, QString* why);
// Opens (creating, mode 0600) a regular file of the user's own inside a
// private folder, without following a symbolic link; -1 on failure.
int OpenPrivateFile(const QByteArray& path, int flags);

}  // namespace qipc::detail
