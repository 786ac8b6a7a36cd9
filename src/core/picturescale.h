// How large the picture is shown: a whole number of screen pixels across
// each picture pixel, so that every picture pixel is a square block of one
// colour and nothing is smoothed. The view window and the web page both
// choose their scale and find the picture pixel under the pointer here.
#pragma once

struct TPicturePixel {
  int Column = 0;
  int Row = 0;
  friend bool operator==(const TPicturePixel&, const TPicturePixel&) = default;
};

// The largest whole scale at which a picture Width x Height pixels, each
// taking Scale x Scale of the room's pixels, lies wholly within a room
// RoomWidth x RoomHeight: 0 when not even one room pixel per picture pixel
// fits (or the room is no room: negative or not a number).
int FittingScale(double RoomWidth, double RoomHeight, int Width, int Height);

// The device pixels across one picture pixel at Scale device-independent
// pixels per picture pixel on a screen of DevicePixelRatio device pixels per
// device-independent pixel: as many as Scale covers, rounded down, at least
// one.
int ScaleBlock(int Scale, double DevicePixelRatio);

// The picture pixel under the point X, Y, in device pixels from the
// picture's top left corner, when each picture pixel is a Block x Block
// square. Points left of or above the picture give negative pixels.
TPicturePixel PicturePixelAt(double X, double Y, int Block);
