/*
 * Loops over short writes, and removes a failed file by name.
 */
#include "fullwrite.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

bool WriteFully(QIODevice& Device, const char* Data, qint64 Size) {
  while (Size > 0) {
    const qint64 wrote = Device.write(Data, Size);
    // Zero also ends it, else the loop could spin forever.
    if (wrote <= 0) return false;
    Data += wrote;
    Size -= wrote;
  }
  return true;
}

void DiscardFile(QFile& File) {
  File.close();
  const QFileInfo info(File.fileName());
  if (info.isFile() && !info.isSymLink()) File.remove();
}
