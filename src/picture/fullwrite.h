// Writing all of a block to a device, or the system's reason why not; and
// taking away what a failed write left.
#pragma once

#include <QtGlobal>

class QFile;
class QIODevice;

// True when every byte went. A file takes a short write without a reason
// (the size limit or the disk was reached part way); the rest is tried
// again, so the failure that follows carries the system's reason in the
// device's errorString().
bool WriteFully(QIODevice& Device, const char* Data, qint64 Size);

// Closes a file whose writing failed and removes it, so that no part of a
// picture is left behind; but only a plain file: never a device such as
// /dev/full, nor what a link points to.
void DiscardFile(QFile& File);
