// Writing all of a block to a device, or the system's reason why not.
#pragma once

#include <QtGlobal>

class QIODevice;

// True when every byte went. A file takes a short write without a reason
// (the size limit or the disk was reached part way); the rest is tried
// again, so the failure that follows carries the system's reason in the
// device's errorString().
bool WriteFully(QIODevice& Device, const char* Data, qint64 Size);
