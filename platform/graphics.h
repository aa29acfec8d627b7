// The graphics screen: two pages of 640 by 400 dots, each dot a palette index 0-15, and the
// statements that draw on the active page.
//
// Positions are real coordinates of the logical window. Each is mapped onto the viewport and
// rounded to the nearest dot, halves to even, and every dot drawn is clipped to the viewport, both
// edges included. With no window set a position counts in dots from the viewport's top-left
// corner; with neither set it is a screen dot. A position more than 2^29 dots off the screen is
// held at that distance; a statement given a position that is not a number draws nothing. A
// statement whose colour is left out draws in the foreground colour.
//
// The pages and the palette belong to the machine and last from one program to the next; the
// window, viewport, last point and colours belong to the program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pc98 {

// The screen in dots.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

// The per-program graphics state as a program finds it when it selects the analog 16-colour mode:
// whole-screen window and viewport, last point (0, 0), foreground 7, the turtle drawing in the
// foreground colour at scale 4. The pages and the palette are left alone, so a child's picture
// survives into its parent.
void SelectGraphicsMode();

// Pages.
void SetActivePage(int page);  // the page every statement draws on and reads from
int ActivePage();
void SetDisplayedPage(int page);
int DisplayedPage();
void CopyPage(int from, int to);
// Clears the active page to index 0; the other page keeps its picture.
void ClearGraphics();

// Palette: 12-bit values, green in bits 8-11, red 4-7, blue 0-3. The displayed picture takes a
// new value at once.
void SetPalette(int entry, int grb);
int Palette(int entry);

// The colour of statements that name none.
void SetForeground(int colour);
int Foreground();

// The logical window: (x1, y1)-(x2, y2) spans the viewport, the smaller x at its left edge and the
// smaller y at its top (y grows downward). A window of no width or height is ignored.
void Window(double x1, double y1, double x2, double y2);
void ResetWindow();
// The viewport: screen dots (x1, y1)-(x2, y2), both edges included. A viewport reaching off the
// screen is mapped onto as given, so the picture keeps its scale and place, and drawn on where it
// lies on the screen.
void View(int x1, int y1, int x2, int y2);
void ResetView();

// The last point, in logical coordinates: PSet sets it to the point, the lines and boxes to their
// end point, Circle and CircleFill to the centre, Draw to where the turtle stops.
double LastX();
double LastY();

void PSet(double x, double y, int colour = Foreground());
// The dot x dots right of and y dots below the viewport's top-left corner, whatever the window,
// clipped to the viewport; the last point stays. For pictures that set many single dots at
// positions they have rounded themselves: with no window set it is the dot PSet(x, y) sets.
void PSetDot(int x, int y, int colour);
// The palette index of the dot on the active page; -1 outside the screen.
int Point(double x, double y);
// Screen row y (0-399) of the active page: 640 palette indexes, leftmost dot first, read as the
// page is drawn on. For pictures that read many dots of rows they know to be on the screen.
const uint8_t* PageRow(int y);

// Line styles: bit 15 decides the first dot, then one bit per dot in turn; a 0 bit leaves the dot
// as it was. The style restarts with every statement.
constexpr uint16_t kSolid = 0xFFFF;

// A line with both end points. The same two points give the same dots in either order, so one
// segment drawn over another covers it exactly; the style runs from (x1, y1).
void Line(double x1, double y1, double x2, double y2, int colour = Foreground(),
          uint16_t style = kSolid);
// A line from the last point.
void LineTo(double x, double y, int colour = Foreground(), uint16_t style = kSolid);
// The outline of the rectangle with corners (x1, y1) and (x2, y2): the side at y1 from x1 to x2,
// the side at x2 from y1 to y2, the side at y2 from x2 to x1, the side at x1 from y2 to y1, each
// dot once and the style running on from side to side.
void Box(double x1, double y1, double x2, double y2, int colour = Foreground(),
         uint16_t style = kSolid);
// The filled rectangle, both corners included.
void BoxFill(double x1, double y1, double x2, double y2, int colour = Foreground());

// Flood fill from (x, y): every dot 4-connected to it that is not the border colour, within the
// viewport. Nothing when the seed is in the border colour or outside the viewport.
void Paint(double x, double y, int colour, int border);
void Paint(double x, double y, int colour = Foreground());  // up to the paint colour itself
// A tile of 16 bytes: four rows, top first, of four plane bytes each (byte p holds bit p of the
// index of the row's 8 dots, leftmost dot in bit 7). Dot (x, y) of the screen takes tile column
// x mod 8 of row y mod 4. A tile of other than 16 bytes paints nothing.
void Paint(double x, double y, std::string_view tile, int border);

// Circles and arcs. The radius counts in logical units across; aspect is the height of the shape
// over its width (above 1 the radius is the height). Angles are radians, 0 at 3 o'clock and
// growing counter-clockwise as seen on the screen; an end below the start goes on through 0, and
// a negative angle also draws the radius from the centre to that end of the arc.
void Circle(double x, double y, double r, int colour = Foreground());
void Circle(double x, double y, double r, int colour, double start, double end, double aspect = 1);
// The filled disc: the dots with dx*dx + dy*dy <= r*r + r (scaled by the aspect for an ellipse).
void CircleFill(double x, double y, double r, int colour = Foreground(), double aspect = 1);

// The turtle macro language, starting at the last point: U D L R E F G H n move n units (up, down,
// left, right and the four diagonals, n = 1 when left out), with prefix B moving without drawing
// and prefix N coming back after the move; M x,y moves to (x, y), or by (x, y) when x has a sign;
// S n makes a unit n/4 logical units (4 at start); C n draws in colour n; P c,b paints in c up to
// border b. Blanks are ignored, letters may be of either case. The turtle's colour and scale last
// from one Draw to the next. Returns false, having carried out what came before, at a command it
// does not know or a number missing where one is needed.
bool Draw(std::string_view commands);

// Paste of an image held in 16-bit integers: width in dots, height in rows, then the rows top
// first, each the bytes of plane 0, 1, 2 and 3 ((width + 7) / 8 bytes a plane, leftmost dot in
// bit 7), two bytes to an integer, low byte first. The image's top-left dot goes to (x, y).
// kOr sets the image's plane bits over the dots; kPset replaces the dots by the image's.
// Clipped to the viewport. Of an image shorter than its width and height call for, only the rows
// it holds whole are pasted.
enum class PasteMode { kPset, kOr };
void Paste(double x, double y, std::span<const int16_t> image, PasteMode mode);

// The bit planes of the active page as the hardware lays them out: 80 bytes a row, 400 rows,
// leftmost dot in bit 7. Segment A800h holds bit 0 of each index, B000h bit 1, B800h bit 2, E000h
// bit 3. 0 for another segment or an offset outside 0-31999.
constexpr uint16_t kPlane0 = 0xA800;
constexpr uint16_t kPlane1 = 0xB000;
constexpr uint16_t kPlane2 = 0xB800;
constexpr uint16_t kPlane3 = 0xE000;
uint8_t PlaneByte(uint16_t segment, int offset);

}  // namespace pc98
