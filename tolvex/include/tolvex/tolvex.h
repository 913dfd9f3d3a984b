#pragma once
/*
 * tolvex: terminal-window classes and helpers for a communications program.
 *
 * This is the library's whole interface: the session record the client owns,
 * the screen cell, the time and print records, the palette, the window
 * messages, operation numbers, error codes, resource ids and every exported
 * function. The library keeps no per-session state; every session call takes
 * a pointer to the client's TolvexSession.
 *
 * Handles (windows, device contexts, fonts, bitmaps, memory blocks, module
 * instances) are 16-bit table indices, so they fit the 16-bit words that the
 * bar messages pack them into. Pointers in the session record are native.
 *
 * Caller obligations and deliberate behaviours, stated plainly:
 *  - ISVALIDPATH is a validator with side effects: when the path is valid it
 *    becomes the process's current directory (and drive); when it does not
 *    exist it is CREATED. A drive letter goes through the platform's drive map.
 *  - _WSSCANF "%s" writes into the caller's buffer with no bound: size each
 *    buffer for the longest field the input can hold, plus the NUL.
 *  - ISVALIDFILENAME appends "." and the extension in place when the name has
 *    none: the name buffer must hold at least 10 + strlen(extension) bytes.
 *  - SAVEDATA stores plain bytes; the repaint reads history lines as cells.
 *    Use SAVEDATA only with displayMode >= 2 (the library does not paint then).
 *  - Minimum buffers: EXTRACTLINE type 2 and BLKSCRMGR op 35 need
 *    bufCols * 3 bytes (765 at most), or TOLVEX_MAX_LINE_BYTES when the client
 *    adds its own history lines with BUFMGR op 4; BUFMGR ops 6-9 need
 *    TOLVEX_MAX_LINE_BYTES; SETTIME and FORMAT*TIME need TOLVEX_MIN_TIME_TEXT.
 *  - BLKSCRMGR op 2 sets the SGR state to code 0 (white on black) and
 *    intensity 0 and puts the window cursor home, so a fresh zero-filled record
 *    neither draws black on black nor a column off. It returns -1 unless
 *    1 <= cols <= 255, rows >= 1 and rows * (cols * 3 + 6) <= 65535.
 *  - BUFMGR op 2 returns -1 (and makes nothing) unless 2 <= historyLines <= 6553.
 *  - PROCESSDISPLAY does nothing until both the history and the screen buffer exist.
 *  - EXTRACTLINE with a type other than 2 beeps and returns -1.
 *  - LIBMAIN ignores its argument: the library registers its own module (its
 *    resources and classes) with the platform, which must already have started.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Handles and parameter types ---------------------------------------- */
typedef uint16_t TXHANDLE;    /* memory block */
typedef uint16_t TXHWND;      /* window */
typedef uint16_t TXHDC;       /* device context */
typedef uint16_t TXHFONT;     /* font */
typedef uint16_t TXHBITMAP;   /* bitmap */
typedef uint16_t TXHINSTANCE; /* module instance */
typedef uint32_t TXCOLORREF;  /* red in the low byte */
typedef uintptr_t TXWPARAM;   /* word parameter (at least 16 bits) */
typedef intptr_t TXLPARAM;    /* long parameter, as wide as a pointer */
typedef intptr_t TXLRESULT;

#define TOLVEX_RGB(r, g, b)                                                \
  ((TXCOLORREF)(((uint32_t)(uint8_t)(r)) | ((uint32_t)(uint8_t)(g) << 8) | \
                ((uint32_t)(uint8_t)(b) << 16)))
#define TOLVEX_MAKELONG(lo, hi) \
  ((int32_t)(((uint32_t)(uint16_t)(lo)) | ((uint32_t)(uint16_t)(hi) << 16)))
#define TOLVEX_LOWORD(l) ((uint16_t)((uint32_t)(l)&0xFFFF))
#define TOLVEX_HIWORD(l) ((uint16_t)(((uint32_t)(l) >> 16) & 0xFFFF))
/* The size value that BLKSCRMGR op 2 takes in its data argument. */
#define TOLVEX_SIZE(rows, cols) ((void*)(uintptr_t)(uint32_t)TOLVEX_MAKELONG((cols), (rows)))

/* ---- Records ------------------------------------------------------------- */
typedef struct TolvexRect {
  int16_t left, top, right, bottom;
} TolvexRect;
typedef struct TolvexPoint {
  int16_t x, y;
} TolvexPoint;

/* One screen cell: foreground and background palette numbers, then the byte. */
typedef struct TolvexCell {
  uint8_t fg, bg, ch;
} TolvexCell;

typedef struct TimeOfDay {
  int16_t hour, minute, second;
} TimeOfDay;
typedef struct CalendarDate {
  int16_t month, day, year, weekday;
} CalendarDate;

typedef struct PrintJob {
  char device[30];
  char driver[13];
  char output[13];
  char document[20];
  TXHDC printerDC;
  uint32_t abortProc;
  int16_t linesPerPage;
  int16_t charsPerLine;
  int16_t line;
  int16_t linesPrinted;
  int16_t page;
  int16_t lineHeight;
} PrintJob;

/* Button description for BAR_ADD / BB_SET (owner, command, param, picture, enabled). */
typedef struct ButtonDesc {
  TXHWND owner;
  uint16_t command;
  int32_t param;
  TXHBITMAP picture;
  int16_t enabled;
} ButtonDesc;

#define TOLVEX_MESSAGE_TEXT 64

/* The session record. Library fields in their order; the client may keep its
   own data elsewhere. A zero-filled record is a valid starting point. */
typedef struct TolvexSession {
  /* international settings (SETINTL) */
  int16_t timeFormat24;
  int16_t timeLeadingZero;
  int16_t dateOrder;
  char timeSeparator[2];
  char dateSeparator[2];
  char amString[5];
  char pmString[5];
  char shortDateFormat[11];
  int32_t connectTime;
  uint16_t shownHour, shownMinute, shownSecond;
  /* screen model */
  TXHANDLE screenHandle;
  TolvexRect textRect;
  TolvexRect clientRect;
  int16_t charWidth, charHeight;
  int16_t hScrollMax;
  int16_t visibleCols;
  int16_t winRow;
  int16_t rowsShown;
  int16_t rowsUsed;
  int16_t backScroll;
  int16_t winCol;
  int16_t savedWinRow, savedBufRow, savedCol;
  int16_t visibleRows;
  int16_t hScrollPos;
  int16_t rowOffset;
  int16_t batchMode;
  int16_t pendingScrolls;
  int16_t repaintPending;
  int16_t bufRows, bufCols;
  int16_t bufRow, bufCol;
  int16_t vScrollMax;
  uint16_t linesScrolledOut;
  uint8_t* topLine;
  uint8_t* bufferBase;
  int16_t lineSize;
  int16_t pendingLF, pendingFF, pendingCR, pendingBS;
  int16_t inEscape;
  int16_t escLength;
  int16_t intensity;
  uint8_t escBuffer[24];
  TXCOLORREF textColor, backColor;
  uint8_t bgIndex, fgIndex;
  /* history */
  int16_t lineBufSize;
  int16_t saveCol;
  int16_t saveLen;
  TXHANDLE lineBufHandle;
  TXHANDLE firstBlock;
  TXHANDLE lineTable;
  TXHANDLE lastBlock;
  int16_t viewLine;
  int16_t linesSaved;
  int16_t oldestLine;
  int16_t nextLine;
  int16_t lineCount;
  /* mouse selection */
  int16_t selectedChars;
  TolvexPoint selAnchor;
  TolvexPoint selPoint;
  uint8_t* selRects;
  uint8_t* selPrevRects;
  TXHANDLE selRectsHandle, selPrevRectsHandle;
  int16_t selTracking;
  int16_t selActive;
  /* the rest */
  char messageText[TOLVEX_MESSAGE_TEXT];
  int16_t caretWanted;
  int16_t historyEnabled;
  int16_t selectionShown;
  int16_t connectedValue;
  int16_t caretCreated, caretVisible;
  TXHWND frameWindow;
  TXHWND textWindow;
  int16_t connectedCopy;
  int16_t soundOn;
  int16_t displayMode;
  int16_t caretShape;
  int16_t historyLines;
  int16_t autoWrap;
  int16_t terminalColumns;
  TXCOLORREF defaultTextColor, defaultBackColor;
  int16_t ansiColors;
  TXHDC paintDC;
  TXHFONT font;
} TolvexSession;

/* ---- Palette --------------------------------------------------------------
   3 and 7 are the bright ones (yellow, white), 11 and 15 the dull ones. */
#define TOLVEX_PALETTE_INIT                                                                     \
  {                                                                                             \
    TOLVEX_RGB(0, 0, 0), TOLVEX_RGB(128, 0, 0), TOLVEX_RGB(0, 128, 0), TOLVEX_RGB(255, 255, 0), \
        TOLVEX_RGB(0, 0, 128), TOLVEX_RGB(128, 0, 128), TOLVEX_RGB(0, 128, 128),                \
        TOLVEX_RGB(255, 255, 255), TOLVEX_RGB(128, 128, 128), TOLVEX_RGB(255, 0, 0),            \
        TOLVEX_RGB(0, 255, 0), TOLVEX_RGB(128, 128, 0), TOLVEX_RGB(0, 0, 255),                  \
        TOLVEX_RGB(255, 0, 255), TOLVEX_RGB(0, 255, 255), TOLVEX_RGB(192, 192, 192)             \
  }
static const TXCOLORREF TOLVEX_PALETTE[16] = TOLVEX_PALETTE_INIT;

/* ---- Sizes ---------------------------------------------------------------- */
#define TOLVEX_MAX_COLUMNS 255
#define TOLVEX_BATCH_THRESHOLD 160
#define TOLVEX_LINE_BUFFER 1024
#define TOLVEX_BLOCK_SIZE 4096
#define TOLVEX_MAX_LINE_BYTES 4082
#define TOLVEX_MIN_TIME_TEXT 16

/* ---- Window classes -------------------------------------------------------- */
#define TOLVEX_CLASS_TEXT "TxtWindow"
#define TOLVEX_CLASS_STATUS "StatusBar"
#define TOLVEX_CLASS_INFO "InfoBar"
#define TOLVEX_CLASS_BUTTONBAR "ButtonBar"
#define TOLVEX_CLASS_BUTTON "Buttons"
#define TOLVEX_CLASS_LIGHTS "LightsBar"

/* ---- Messages (User = 1024) ------------------------------------------------ */
#define TOLVEX_WM_USER 1024
#define BAR_LAYOUT 1124         /* +100: lay out; result the bar's height */
#define BAR_ADD 1125            /* +101: info field (hInst, id) / button (pos, ButtonDesc*) */
#define BB_DELETE 1126          /* +102 */
#define BB_FIND 1127            /* +103 */
#define BB_SET 1128             /* +104 */
#define BAR_SETTEXTRES 1129     /* +105: lParam = MAKELONG(hInst, string id) */
#define BAR_SETTEXT 1130        /* +106: lParam = text pointer */
#define BB_FLASH 1131           /* +107 */
#define TXM_HISTORYCLEARED 1132 /* +108, posted to frameWindow */
#define LTB_SETLIGHT 1137       /* +113 */
#define IB_BLANK 1138           /* +114 */
#define TXM_SELCHANGED 1144     /* +120, posted to frameWindow */
#define TOLVEX_BM_GETCHECK 1024 /* WM_USER + 0 */

/* ---- Operation numbers ------------------------------------------------------ */
enum {
  SCR_FREE = 1,
  SCR_CREATE = 2,
  SCR_RESET = 3,
  SCR_WRITE = 4,
  SCR_ERASE_EOL = 29,
  SCR_MOVE_COL = 30,
  SCR_MOVE_ROW = 31,
  SCR_SET_ROW = 32,
  SCR_SET_COL = 33,
  SCR_SCROLL_OUT = 34,
  SCR_COPY_ROW = 35,
  SCR_GET_COL = 36,
  SCR_GET_ROW = 37,
  SCR_BLANK_ROW = 38
};
enum {
  HIST_FREE = 1,
  HIST_CREATE = 2,
  HIST_RESET = 3,
  HIST_ADD = 4,
  HIST_FIRST = 6,
  HIST_NEXT = 7,
  HIST_GET = 8,
  HIST_GET_WRITE = 9
};
enum {
  DBF_TO_NEXT = 9,
  DBF_FROM_OLDEST = 14,
  DBF_SET_VIEW = 15,
  DBF_DISTANCE = 16,
  DBF_KIND_NEWEST = 22,
  DBF_KIND_OLDEST = 23,
  DBF_KIND_RELATIVE = 24
};
enum { BSOFF_CURRENT = 14, BSOFF_SET = 15 };
enum { CARET_DESTROY = 1, CARET_CREATE = 2, CARET_SHOW = 11, CARET_HIDE = 12, CARET_PLACE = 13 };
enum { SCROLL_UPDATE = 15 };
enum { EXTRACT_CELLS = 2 };
enum { PRINT_OPEN = 39, PRINT_LINE = 1, PRINT_CLOSE = 40 };
enum { DISPLAY_ANSI = 0, DISPLAY_PLAIN = 1, DISPLAY_OFF = 2 };
enum { CARET_BLOCK = 0, CARET_UNDERLINE = 1, CARET_BAR = 2 };
enum { SOUND_WARNING = 1 };

/* ---- Error codes (MSGNOTIFY and PRINTSUPPORT results) ----------------------- */
enum {
  TXERR_OUTPUT_OFF = 729,
  TXERR_VIEW_RANGE = 901,
  TXERR_NEXTLINE = 1100,
  TXERR_NO_SLOTS = 1101,
  TXERR_ROW_WRITE = 2950,
  TXERR_ROW_ERASE = 2952,
  TXERR_NO_LINEBUF = 4000,
  TXERR_SAVE_LENGTH = 4001,
  TXERR_TABLE_EXISTS = 6000,
  TXERR_LINE_INDEX = 6002,
  TXERR_TABLE_ALLOC = 7001,
  TXERR_BLOCK_ALLOC = 7002,
  TXERR_FREE_NO_BLOCK = 9000,
  TXERR_LINE_TOO_LONG = 9001,
  TXERR_BLOCK_ALLOC2 = 9002,
  TXERR_APPEND_NO_BLOCK = 9003,
  TXERR_DROP_NOT_FIRST = 9004,
  TXERR_DROP_NO_BLOCK = 9005,
  PRERR_OPEN = 22000,
  PRERR_NO_DC = 22001,
  PRERR_NOT_OPEN = 22003,
  PRERR_ESCAPE = 22004
};

/* ---- Resources ------------------------------------------------------------ */
#define TOLVEX_DLG_ERROR 750
#define TOLVEX_IDC_ERRORTEXT 500
#define TOLVEX_IDS_LIGHT_FIRST 1 /* strings 1-9: "IM","HS","AA","CD","OH","RD","SD","TR","MR" */
#define TOLVEX_IDS_LIGHT_LAST 9
#define TOLVEX_BMP_LIGHT_ON 1000
#define TOLVEX_BMP_LIGHT_OFF 1001
#define TOLVEX_BMP_BUTTON_UP 1002
#define TOLVEX_BMP_BUTTON_DOWN 1003
#define TOLVEX_ICON_BOMB "BOMB"

/* ---- Screen model and display processing --------------------------------- */
int16_t PROCESSDISPLAY(TolvexSession* session, const uint8_t* data, int16_t length);
int16_t PROCESSDATA(TolvexSession* session, const uint8_t* data, int16_t length);
int16_t PROCESSCOLORFUNC(TolvexSession* session, int16_t code);
int16_t CLEARSCR(TolvexSession* session);
int16_t BLKSCRMGR(int16_t op, TolvexSession* session, int16_t count, void* data);

/* ---- Scroll-back history ------------------------------------------------ */
int16_t BUFMGR(int16_t op, TolvexSession* session, int16_t a, void* data);
int16_t SETDBFREQ(int16_t type, TolvexSession* session, int16_t x, int16_t y);
int16_t SAVEDATA(TolvexSession* session, const uint8_t* text, int16_t length);
int16_t EXTRACTLINE(TolvexSession* session, int16_t type, int16_t row, void* buffer);

/* ---- Text window -------------------------------------------------------- */
TXHWND CREATETXTWINDOW(TXHWND parent);
TXLRESULT TXTWINDOWWNDPROC(TXHWND window, uint16_t message, TXWPARAM wParam, TXLPARAM lParam);
int16_t SETSESSIONGEOMETRY(TolvexSession* session, int32_t size);
int16_t CARETSUPPORT(int16_t op, TolvexSession* session, int16_t a, int16_t b, int16_t c);
int16_t VKKEY(TolvexSession* session, int16_t virtualKey);

/* ---- Mouse selection ---------------------------------------------------- */
int16_t CLEANUPRECTQ(TolvexSession* session);

/* ---- Repaint and back-scroll view ----------------------------------------- */
int16_t CALCBSOFF(TolvexSession* session, int16_t type, int16_t offset);
int16_t SCREENPAINT(TolvexSession* session, int16_t first, int16_t row, int16_t maxRows);
int16_t SCROLLSUPPORT(int16_t type, TolvexSession* session, int16_t a, int16_t b);

/* ---- Status bar and info bar ------------------------------------------------ */
TXHWND CREATESTATUSBAR(TXHWND parent);
TXHWND CREATEINFOBAR(TXHWND parent);
TXLRESULT STATUSBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wParam, TXLPARAM lParam);
TXLRESULT INFOBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wParam, TXLPARAM lParam);

/* ---- Button bar and lights bar ----------------------------------------------- */
TXHWND CREATEBUTTONBAR(TXHWND parent);
TXHWND CREATELIGHTSBAR(TXHWND parent);
TXLRESULT BUTTONBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wParam, TXLPARAM lParam);
TXLRESULT BUTTONWNDPROC(TXHWND window, uint16_t message, TXWPARAM wParam, TXLPARAM lParam);
TXLRESULT LIGHTSBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wParam, TXLPARAM lParam);
int16_t REPAINTBUTTONS(TXHWND buttonBar);
int16_t SETLIGHTS(TXHWND lightsBar, int16_t light, int16_t state);

/* ---- Validators, strings, memory, directories, errors -------------------- */
int16_t _WSSCANF(const char* input, const char* format, ...);
int16_t LATOI(const char* text);
int16_t LATOI2(const char* text);
int32_t LATOL(const char* text);
void* LMEMCPY(void* destination, const void* source, int16_t count);
void* LMEMSET(void* destination, int16_t value, int16_t count);
int16_t LMEMCMP(const void* a, const void* b, int16_t count);
char* LSTRCHR(const char* text, int16_t character);
int16_t GETSTRINGWIDTH(TXHDC dc, const char* text);
char* GETPATHNAME(char* path);
char* GETFILENAME(char* path);
int16_t GETRADIOBUTTON(TXHWND dialog, int16_t first, int16_t last);
int16_t CHGDIR(const char* path);
int16_t MKDIR(const char* path);
int16_t RMDIR(const char* path);
int16_t ISVALIDNUMBER(int16_t value, int16_t enabled, int16_t minimum, int16_t maximum);
int16_t ISVALIDTITLE(const char* text);
int16_t ISVALIDPHONE(const char* text);
int16_t ISVALIDINITSTRING(const char* text);
int16_t ISVALIDPATH(char* path);
int16_t ISVALIDFILENAME(char* name, const char* extension);
int16_t MSGNOTIFY(TolvexSession* session, uint16_t code);
int16_t GENERATESOUND(TolvexSession* session, int16_t kind);
int16_t ERRORBOX(TXHWND owner, TXHINSTANCE instance, uint16_t stringId);
int16_t ERRORDLG(TXHWND dialog, uint16_t message, TXWPARAM wParam, TXLPARAM lParam);

/* ---- Time, date, international settings, printing, start-up -------------- */
int16_t SETINTL(TolvexSession* session);
int16_t GETTIME(TimeOfDay* time);
int16_t GETDATE(CalendarDate* date);
int32_t CONVERTTIMETOLONG(const TimeOfDay* time);
int16_t SETTIME(TolvexSession* session, char* output, int32_t seconds);
char* FORMATCURRENTTIME(TolvexSession* session, char* output);
int16_t FORMATCONNECTEDTIME(TolvexSession* session, char* output);
int16_t PRINTSUPPORT(int16_t op, PrintJob* job, int16_t count, const char* text);
int16_t ABORTPROC(TXHDC printerDC, int16_t code);
/* Load entry: the client calls it once the platform has started. Returns 1,
   or 0 when a window class cannot be registered (the library must not be used).
   Called again while loaded, it returns 1 and changes nothing. */
int16_t LIBMAIN(TXHINSTANCE instance);
int16_t WEP(int16_t exitCode);

#ifdef __cplusplus
} /* extern "C" */
static_assert(sizeof(TolvexCell) == 3, "a screen cell is three bytes");
#endif
