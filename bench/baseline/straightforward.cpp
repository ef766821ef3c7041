// A straightforward implementation of the same model, written directly from
// its formulas with float, long double and the C library's functions: the
// yardstick the benchmarks measure landscape-render against. Not part of
// the product, and shares no code with it. It does the same work as
//   landscape-render --seed SEED --levels N --png FILE
// for a plain decimal seed and a level count of 0 to 7, and writes the
// picture the same way (a 320 x 200 two-bit palette PNG, libpng's default
// settings); without --png it only grows and draws.
//   landscape-baseline SEED N [--png FILE]

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int W = 320, Hgt = 200;
std::uint8_t screen[Hgt][W];
short height[129][129];  // [X][Y], 0 <= Y <= X <= E
std::uint32_t state = 0xFFFFFFFFu;
int E = 1;

// A linear congruential step, reduced modulo 2^32 by unsigned wraparound. Dropping the lowest bit
// and scaling by 2^-31 gives a value from 0 up to, but not including, 1: state 1 becomes 134775814
// and yields about 0.0314.
long double nextRandom() {
    state = state * 134775813u + 1u;
    return std::ldexp(static_cast<long double>(state >> 1), -31);
}

// The mean of both heights plus a random offset from -R/4 up to R/4. With R = 5556, heights 100
// and 200 and a random value of 0.5, this is 150 + 1389 - 1389 = 150. Each call uses up one random
// number, so the order of calls shapes the landscape.
short midpoint(int R, short h1, short h2) {
    const long double v = (h2 + h1) / 2.0L + R / 2.0L * nextRandom() - R / 4.0L;
    return static_cast<short>(std::lrint(v));
}

// Each level halves the spacing from D to S and fills the midpoints along X, along Y and along the
// diagonal, in that order. For E = 4 and L = 1, S is 2 and the new points are [2][0], [4][2] and
// [2][2]. The three corners keep their initial 0, and N <= 0 leaves everything flat.
void grow(int N) {
    for (int L = 1; L <= N; ++L) {
        const int R = static_cast<int>(std::lrint(10000 / std::pow(1.8L, L)));
        const int S = E >> L, D = 2 * S;
        for (int y = 0; y <= E - 1; y += D)
            for (int x = y + S; x <= E; x += D) height[x][y] = midpoint(R, height[x - S][y], height[x + S][y]);
        for (int x = E; x >= 1; x -= D)
            for (int y = S; y <= x; y += D) height[x][y] = midpoint(R, height[x][y + S], height[x][y - S]);
        for (int q = 0; q <= E - 1; q += D)
            for (int t = S; t <= E - q; t += D)
                height[q + t][t] = midpoint(R, height[q + t - S][t - S], height[q + t + S][t + S]);
    }
}

// Line drawing: round, clip (every value rounded to float), Bresenham.
void plot(int x, int y, int c) { screen[y][x] = static_cast<std::uint8_t>(c); }

// One bit per screen edge crossed, 0 when on screen: (-5, 210) gives 1 + 8 = 9.
int code(float x, float y) {
    int c = x < 0 ? 1 : (x > 319 ? 2 : 0);
    if (y < 0) c += 4;
    if (y > 199) c += 8;
    return c;
}

void drawLine(long double fx1, long double fy1, long double fx2, long double fy2, int colour) {
    float x1 = std::lrint(fx1), y1 = std::lrint(fy1), x2 = std::lrint(fx2), y2 = std::lrint(fy2);
    float m = 0, b = 0;
    // Slope and intercept come from the unclipped ends and stay fixed, so repeated clipping does
    // not shift the line. From (-10, 0) to (10, 20), m = 1 and b = 10, and the left end moves to
    // (0, 10).
    if (x1 != x2) {
        const float d = x2 - x1;
        m = static_cast<float>((static_cast<long double>(y2) - y1) / d);
        b = static_cast<float>(y1 - static_cast<long double>(x1) * m);
    }
    for (int moves = 0;; ++moves) {
        const int c1 = code(x1, y1), c2 = code(x2, y2);
        if (c1 == 0 && c2 == 0) break;
        // A shared bit means both ends lie beyond the same edge, so nothing is visible. The limit
        // of 8 moves guarantees that the loop ends.
        if ((c1 & c2) != 0 || moves == 8) return;
        float &x = c1 ? x1 : x2, &y = c1 ? y1 : y2;
        const float other = c1 ? x2 : x1;
        // A vertical line has no usable slope (m stays 0), so y is clamped instead of dividing by
        // m.
        if (x == other) {
            if (y < 0) y = 0;
            if (y > 199) y = 199;
        } else if (x < 0) {
            x = 0;
            y = static_cast<float>(0.0L * m + b);
        } else if (x > 319) {
            x = 319;
            y = static_cast<float>(319.0L * m + b);
        } else if (y < 0) {
            y = 0;
            x = static_cast<float>((0.0L - b) / m);
        } else {
            y = 199;
            x = static_cast<float>((199.0L - b) / m);
        }
    }
    int ax = std::lrint(x1), ay = std::lrint(y1), bx = std::lrint(x2), by = std::lrint(y2);
    // Swapping whole ends makes x run upwards, leaving only y to need a direction.
    if (bx < ax) std::swap(ax, bx), std::swap(ay, by);
    const int dx = bx - ax, dy = std::abs(by - ay), sy = by > ay ? 1 : -1;
    int x = ax, y = ay;
    plot(x, y, colour & 3);
    if (dx >= dy) {
        // e holds the scaled error, and a tie (e = 0) takes the diagonal step. For dx = 4, dy = 1
        // it starts at -2, reaches 0 after one pixel, and y moves with the second.
        for (int e = 2 * dy - dx, i = 0; i < dx; ++i) {
            if (e >= 0) y += sy, e += 2 * dy - 2 * dx;
            else e += 2 * dy;
            plot(++x, y, colour & 3);
        }
    } else {
        for (int e = 2 * dx - dy, i = 0; i < dy; ++i) {
            if (e >= 0) ++x, e += 2 * dx - 2 * dy;
            else e += 2 * dx;
            y += sy;
            plot(x, y, colour & 3);
        }
    }
}

// The view and the sea, with the model's variable names.
float PI, A1, A2, KX, KY, KZ, XV, YV, ZV, P, LX, LY;
int C;
float ZP, LXV, LYV, XC, YC, ZC, SX, SY, SZ, F;

// atan covers only half a turn, so PI is added when along is negative: along = -1, across = 1
// gives -PI/4 + PI = 3PI/4. A zero along is handled first to avoid the division.
float angle(float along, float across) {
    if (along == 0) return static_cast<float>(across <= 0 ? -(PI / 2.0L) : PI / 2.0L);
    float a = static_cast<float>(std::atan(static_cast<long double>(across) / along));
    if (along < 0) a = static_cast<float>(static_cast<long double>(PI) + a);
    return a;
}

// Scales the point, turns it by A1 in the horizontal plane, tilts it by A2 and draws from the
// previous point. XV, YV and ZV are overwritten on the way, so a caller that still needs the
// position must save it.
void drawPoint() {
    YV = static_cast<float>(static_cast<long double>(KY) * YV);
    XV = static_cast<float>(static_cast<long double>(KX) * XV);
    ZV = static_cast<float>(static_cast<long double>(KZ) * ZV);
    float ANG = angle(YV, XV);
    float A = static_cast<float>(static_cast<long double>(A1) + ANG);
    float RAD = static_cast<float>(std::sqrt(static_cast<long double>(YV) * YV + static_cast<long double>(XV) * XV));
    YV = static_cast<float>(std::cos(static_cast<long double>(A)) * RAD);
    XV = static_cast<float>(std::sin(static_cast<long double>(A)) * RAD);
    RAD = static_cast<float>(std::sqrt(static_cast<long double>(ZV) * ZV + static_cast<long double>(YV) * YV));
    ANG = angle(YV, ZV);
    A = static_cast<float>(static_cast<long double>(ANG) - A2);
    ZV = static_cast<float>(std::sin(static_cast<long double>(A)) * RAD);
    const float PX = static_cast<float>(std::floor(static_cast<long double>(XV)));
    const float PY = static_cast<float>(std::floor(static_cast<long double>(ZV)));
    // P = -999 marks the start of a grid line: the point becomes its own predecessor, giving a
    // single dot.
    if (P == -999) LX = PX, LY = PY, P = 0;
    drawLine(LX, static_cast<float>(40.0L - LY), PX, 40.0L - PY, C);
    LX = PX;
    LY = PY;
}

// Prepares position and colour for the following drawPoint, putting sea points at height 0. ZP
// keeps the previous point's true height, even below zero, so that a crossing of sea level can be
// found; at a crossing, the stroke up to the shore is drawn here in the old colour.
void clipToSea() {
    if (P == -999) {
        if (ZV < 0) { C = 1; ZP = ZV; ZV = 0; goto step6; }
        C = 3;
        goto step5;
    }
    if (ZP > 0 && ZV > 0) goto step5;
    if (ZP < 0 && ZV < 0) { ZP = ZV; ZV = 0; goto step6; }
    if (static_cast<long double>(ZV) - ZP != 0) {
        // The fraction of the way back to the previous point: ZV = 30 and ZP = -10 give 30 / 40 =
        // 0.75.
        F = static_cast<float>(ZV / (static_cast<long double>(ZV) - ZP));
        YC = static_cast<float>(F * (static_cast<long double>(LYV) - YV) + YV);
        XC = static_cast<float>(F * (static_cast<long double>(LXV) - XV) + XV);
    } else {
        XC = LXV;  // no crossing: the previous point
        YC = LYV;
    }
    ZC = 0;
    // Saved because drawPoint overwrites the coordinates, which are needed again for the rest of
    // the segment.
    SZ = ZV; SX = XV; SY = YV;
    XV = XC; YV = YC; ZV = ZC;
    drawPoint();
    if (SZ <= 0) {
        C = 1; XV = SX; YV = SY; ZV = 0; ZP = SZ;
        goto step6;
    }
    C = 3; XV = SX; YV = SY; ZV = SZ;
step5:
    ZP = ZV;
step6:
    LYV = YV;
    LXV = XV;
}

// Maps the grid to a triangle 10000 wide, shifting YV by half of XV: (E, 0) becomes XV = 0, YV =
// 10000, and (E, E) becomes XV = 10000, YV = 5000.
void plotGridPoint(int X, int Y) {
    ZV = height[X][Y];
    XV = static_cast<float>(static_cast<long double>(Y) / E * 10000);
    YV = static_cast<float>(static_cast<long double>(X) / E * 10000 - XV / 2.0L);
    clipToSea();
    drawPoint();
}

void render() {
    KY = 0.03f;
    KX = 0.028f;
    KZ = 0.03f;
    // Resetting P before each line keeps its first point from being joined to the end of the last
    // one. Later lines overwrite earlier pixels, so the order of the three families matters.
    for (int X = 0; X <= E; ++X) { P = -999; for (int Y = 0; Y <= X; ++Y) plotGridPoint(X, Y); }
    for (int Y = 0; Y <= E; ++Y) { P = -999; for (int X = Y; X <= E; ++X) plotGridPoint(X, Y); }
    for (int I = 0; I <= E; ++I) { P = -999; for (int J = 0; J <= E - I; ++J) plotGridPoint(J + I, J); }
}

bool writePng(const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, which turns them into a false result.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, W, Hgt, 2, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[4] = {{0, 0, 0}, {0, 0xAA, 0xAA}, {0xAA, 0, 0}, {0xAA, 0xAA, 0xAA}};
    png_set_PLTE(png, info, palette, 4);
    png_write_info(png, info);
    png_set_packing(png);  // one index per byte in, four to a byte out
    for (auto& row : screen) png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so its result counts as well.
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--png") == 0)) {
        std::fprintf(stderr, "usage: landscape-baseline SEED N [--png FILE]\n");
        return 2;
    }
    const float seed = std::strtof(argv[1], nullptr);
    // The generator starts from the float's bit pattern, not its numeric value: seed 1 gives
    // 0x3F800000.
    std::memcpy(&state, &seed, sizeof state);
    const int N = std::atoi(argv[2]);
    // Level 7 gives E = 128, which just fills the 129 x 129 height array.
    if (N > 7) return 1;
    E = N <= 0 ? 1 : 1 << N;
    PI = 3.1416f;
    A1 = static_cast<float>(30.0L * PI / 180);
    A2 = static_cast<float>(1.2 * static_cast<long double>(A1));
    grow(N);
    render();
    return argc == 5 && !writePng(argv[4]) ? 1 : 0;
}
