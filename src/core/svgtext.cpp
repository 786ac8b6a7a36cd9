/*
 * Writes a line log out as SVG text. SvgText appends the header itself, then hands the background
 * and the logged lines to a TSvgWriter that appends to the same string. Use only notes a change of
 * style; the group for it is opened by Flush just before the next shape, so a run of lines in one
 * style shares a group. Shapes carry no colour of their own, so the style has to be set before
 * they are drawn.
 */
#include "svgtext.h"

#include <cstdio>
#include <initializer_list>

namespace {

struct TPointF {
  double x, y;
};

// How the strokes and fills that follow are painted. Each change starts a
// new group that states all of it, as vector editors write them.
struct TStyle {
  enum { Stroke, Fill, DefaultStroke } Kind;
  TColour Colour;
  bool Pen;  // a pen line's stroke: 2 wide, round ends

  // Pen counts for Stroke alone, because Group writes nothing from it for the other kinds.
  bool operator==(const TStyle& Other) const {
    return Kind == Other.Kind && Colour.R == Other.Colour.R && Colour.G == Other.Colour.G &&
           Colour.B == Other.Colour.B && (Kind != Stroke || Pen == Other.Pen);
  }
};

class TSvgWriter {
public:
  explicit TSvgWriter(std::string& Out) : Out(Out) {}

  void Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    Out += text;
  }
  void Colour(TColour C) {
    // Room for the hash sign, two hex digits per channel and the terminator, so a channel must
    // stay within 0 to 255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", C.R, C.G, C.B);
    Out += text;
  }

  // The style drawing goes on with; a group is started when drawing next
  // needs it.
  void Use(const TStyle& Style) {
    if (Style == Current) return;
    Current = Style;
    Pending = true;
  }
  void Flush() {
    if (Pending) Group();
  }
  // A single point is painted as a filled shape in a group of its own,
  // after which the line style is stated again.
  void Save() {
    // Opens the line style's group before the fill replaces it, so a dot in a new colour writes
    // three groups: stroke, fill, stroke.
    Flush();
    Saved = Current;
  }
  void Restore() {
    Current = Saved;
    // Opened at once rather than left pending: the next line in this style then equals Current and
    // needs no group.
    Group();
  }

  void Group() {
    Pending = false;
    if (Started) Out += "</g>\n\n";
    Started = true;
    Out += "<g ";
    switch (Current.Kind) {
      case TStyle::Fill:
        Out += "fill=\"";
        Colour(Current.Colour);
        Out += "\" fill-opacity=\"1\" stroke=\"none\" ";
        break;
      case TStyle::Stroke:
        Out += "fill=\"none\" stroke=\"";
        Colour(Current.Colour);
        Out += Current.Pen ? "\" stroke-opacity=\"1\" stroke-width=\"2\" stroke-linecap=\"round\" "
                           : "\" stroke-opacity=\"1\" stroke-width=\"1\" stroke-linecap=\"square\" ";
        Out += "stroke-linejoin=\"round\" ";
        break;
      case TStyle::DefaultStroke:
        Out += "fill=\"none\" stroke=\"#000000\" stroke-opacity=\"1\" stroke-width=\"1\" "
               "stroke-linecap=\"square\" stroke-linejoin=\"bevel\" ";
        break;
    }
    Out += "transform=\"matrix(1,0,0,1,0,0)\"\n>\n";
  }

  void Rect(double X, double Y, double W, double H) {
    Shape("rect", {{"x", X}, {"y", Y}, {"width", W}, {"height", H}});
  }
  void Circle(TPointF C, double R) { Shape("circle", {{"cx", C.x}, {"cy", C.y}, {"r", R}}); }
  void Line(TPointF A, TPointF B) {
    Flush();
    Out += "<polyline fill=\"none\" vector-effect=\"none\" points=\"";
    for (const TPointF& P : {A, B}) {
      Number(P.x);
      Out += ',';
      Number(P.y);
      Out += ' ';
    }
    Out += "\" />\n";
  }

private:
  struct TAttribute {
    const char* Name;
    double Value;
  };
  void Shape(const char* Element, std::initializer_list<TAttribute> Attributes) {
    Flush();
    Out += '<';
    Out += Element;
    for (const TAttribute& attribute : Attributes) {
      Out += ' ';
      Out += attribute.Name;
      Out += "=\"";
      Number(attribute.Value);
      Out += '"';
    }
    Out += "/>\n";
  }

  std::string& Out;
  TStyle Current{TStyle::DefaultStroke, {0, 0, 0}, false};
  // Copies Current, so it must stay declared after it.
  TStyle Saved = Current;
  bool Pending = false;
  bool Started = false;
};

}  // namespace

std::string SvgText(const TLineLog& Log, int W, int H, int Scale) {
  std::string out;
  out.reserve(160 + 96 * Log.Lines.size());
  TSvgWriter svg(out);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
  out += std::to_string(W * Scale) + "\" height=\"" + std::to_string(H * Scale) + "\"\n";
  out += " viewBox=\"0 0 " + std::to_string(W) + ' ' + std::to_string(H) + "\"\n";
  out += " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"  "
         "version=\"1.2\" baseProfile=\"tiny\">\n"
         "<title>Quiltmere</title>\n"
         "<desc>Two bicubic Bezier patches joined with continuous first derivatives</desc>\n"
         "<defs>\n</defs>\n"
         "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" fill-rule=\"evenodd\" "
         "stroke-linecap=\"square\" stroke-linejoin=\"bevel\" >\n\n";

  // The background, after which the default stroke is in force again.
  svg.Use({TStyle::Fill, Log.Background, false});
  svg.Rect(0, 0, W, H);
  svg.Use({TStyle::DefaultStroke, {0, 0, 0}, false});

  ForEachVectorLine(Log, W, H, [&](const TVectorLine& line) {
    svg.Use({TStyle::Stroke, line.Colour, line.Pen});
    // The style has already changed by here: blue, then red without ends, then blue again opens a
    // second blue group and no red one.
    if (!line.Ends) return;
    const TLineEnds& ends = *line.Ends;
    if (line.Dot) {
      svg.Save();
      svg.Use({TStyle::Fill, line.Colour, false});
      // The radius matches half the pen's stroke width of 2. The square is centred on the point,
      // so (3.5, 2.5) fills 3 to 4 across and 2 to 3 down.
      if (line.Pen)
        svg.Circle({ends.Ax, ends.Ay}, 1.0);
      else
        svg.Rect(ends.Ax - 0.5, ends.Ay - 0.5, 1, 1);
      svg.Restore();
    } else {
      svg.Line({ends.Ax, ends.Ay}, {ends.Bx, ends.By});
    }
  });
  // Closes the last style group, which exists even for an empty log because the background opened
  // one, then the header's outer group.
  out += "</g>\n</g>\n</svg>\n";
  return out;
}
