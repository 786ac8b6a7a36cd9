/*
 * Feeds views to a GIF that is begun only when the first view without a fault arrives, so views
 * left out before it never touch the device. Finish comes after the last Take; both leave the
 * reason for a failure in Why.
 */
#include "animation.h"

#include <QIODevice>
#include <utility>

TViewAnimation::TViewAnimation(QIODevice& Device, std::function<bool()> Open, int Scale,
                               int Delay)
    : Device(Device), Open(std::move(Open)), Scale(Scale), Delay(Delay) {}

TViewAnimation::TTaken TViewAnimation::Take(const TBitmap& Bitmap,
                                            const std::optional<FloatFaultKind>& Fault) {
  if (Fault) return TTaken::LeftOut;
  if (!Gif) {
    // Gif stays empty when this fails, so Begun() still says no.
    if (!Open()) {
      Why = Device.errorString();
      return TTaken::Failed;
    }
    Gif.emplace(Device, Scale, Delay);
  }
  if (!Gif->Add(Bitmap)) {
    Why = Gif->Error();
    return TTaken::Failed;
  }
  return TTaken::Added;
}

bool TViewAnimation::Finish() {
  if (!Gif) {
    Why = QStringLiteral("no view was drawn whole");
    return false;
  }
  if (!Gif->Finish()) {
    Why = Gif->Error();
    return false;
  }
  return true;
}
