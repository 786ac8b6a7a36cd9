/*
 * Tries stretches from 100 down; the narrowest is returned without being measured.
 */
#include "textfit.h"

int FittingStretch(double Room, const std::function<double(int Stretch)>& Width) {
  int stretch = 100;
  while (stretch > NarrowestStretch && Width(stretch) > Room) --stretch;
  return stretch;
}
