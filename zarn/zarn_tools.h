/* zarn_tools.h: the host's tools and display controls for hosts written in C.
 *
 * The control reaches its host only through tool objects (common tools, a communication layer, a
 * display manager), which it calls late-bound by method name, and shows values through the
 * display controls a host links to variables. In C++ a host derives them from CZARN_OleWndEx and
 * IZARN_LinkedControl (outside/); a host written in C makes them here, as C callbacks with a
 * context, in libzarn_outside.so (link it with libzarn_platform.so: -lzarn_outside -lzarn_platform).
 *
 * Plain C99, valid C++ too, and independent of zarn_com.h (it includes only <stdint.h>), so a C
 * host includes both and a C++ host may include it beside the platform's C++ headers.
 *
 * Rules of every call and callback here:
 *   - Callbacks run on the thread that calls the control (its own thread), from inside the
 *     control's calls, timers and messages. A callback returns normally (no longjmp, and from C++
 *     nothing thrown); it may call the control.
 *   - A text a callback receives is valid during the call only; a callback copies what it keeps.
 *   - The host keeps a tool or display control alive while the control may call it: until the
 *     control is released (or given other tools), or the display control detached.
 *   - Nothing here throws into C: when memory runs out, a call below answers 0 or null and changes
 *     nothing, and a method answers as the comments of its callback say.
 * docs/outside.md ("Host tools for C hosts") and docs/host.md ("C hosts") have the full contract. */
#ifndef ZARN_ZARN_TOOLS_H
#define ZARN_ZARN_TOOLS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Tools ------------------------------------------------------------------------------- */

/* A host tool: a CZARN_OleWndEx underneath, whose methods are the callbacks entered below. */
typedef struct ZarnTool ZarnTool;

/* A window of the process, as zarn_com.h's HWND. */
struct HWND__;

/* "GetTool" (common tools): the tool named pszName ("CommunicationLayer", "DISPLAYMANAGER"), or
 * null when the host has none. For "MAINFRAMEWND" the control wants the host's main window, to
 * which it posts WM_CLOSE when the user leaves after the processor stopped answering: the
 * callback sets *phwndWindow (null on entry) to it. When *phwndWindow is set, the answer is that
 * window (none when it is not a window of the process) and the tool returned is not used. */
typedef ZarnTool* (*ZARN_GETTOOL_CALLBACK)(void* pContext, const char* pszName, struct HWND__** phwndWindow);

/* "GetInformation" (common tools): the text of the key ("NoMsgBox", "DEBUG", "MESSAGEBOX",
 * "ProjectDir", "APPPATH"), or null (or "") when it is not set. The text is copied at once, so it
 * needs to stay valid only until the callback has returned (a static text, or one the context
 * holds; not a buffer of the callback's own stack). When memory runs out for the copy, the key
 * reads as not set. */
typedef const char* (*ZARN_GETINFORMATION_CALLBACK)(void* pContext, const char* pszKey);

/* "GetData" (communication layer): reads nSize bytes (0-65535) of processor memory at nLocation
 * (0-255) and nAddress (0-65535) into pbBuffer, which holds nSize bytes, all 0 on entry (never
 * null, even for nSize 0). Returns how many bytes the block has: nSize, fewer for a short block
 * (a count above nSize counts as nSize: the buffer holds no more), or a negative number for no
 * block. *pnError is 0 on entry: set it to ZARN_GETDATA_NOT_RESPONDING (54) when the processor
 * does not answer (the control then drops the block, if any). The control gets the block as a
 * new byte string. When memory runs out for the buffer, the callback is not called and the
 * control gets no block and error 0; when it runs out for the byte string, the control gets no
 * block and the error the callback set. */
typedef int (*ZARN_GETDATA_CALLBACK)(void* pContext, int nLocation, int nAddress, int nSize,
                                     unsigned char* pbBuffer, int* pnError);

/* "SetData" (communication layer): writes nCount bytes (0-65535) at nLocation (0-255) and
 * nAddress (0-65535). pbBytes holds nCount bytes; when the caller passed none it is null and
 * nCount is 0. */
typedef void (*ZARN_SETDATA_CALLBACK)(void* pContext, int nLocation, int nAddress, int nCount,
                                      const unsigned char* pbBytes);

/* "AppendDescription" (display manager): a description the variable viewer hands over. */
typedef void (*ZARN_APPENDDESCRIPTION_CALLBACK)(void* pContext, const char* pszDescription);

/* The error of "GetData" when the processor does not answer. */
#define ZARN_GETDATA_NOT_RESPONDING 54

/* A new tool without methods; every callback gets pContext. Null when memory runs out. */
ZarnTool* ZarnToolCreate(void* pContext);
/* Frees the tool (null is ignored). Not from inside one of the tool's own callbacks. */
void ZarnToolDestroy(ZarnTool* pTool);
/* The address the control takes for the tool (SetCommonTools(address), as a VT_I8): that of its
 * CZARN_OleWndEx. 0 for null. */
intptr_t ZarnToolAddress(const ZarnTool* pTool);

/* Each enters (or replaces) the tool's method named pszMethod, of that method's call form, the
 * callback answering it; the control calls "GetTool", "GetInformation", "GetData", "SetData" and
 * "AppendDescription" (names match exactly, case included). A call that does not fit the form,
 * or of a method never entered, answers 0 without calling anything. A null callback enters a
 * method that refuses every call the same way. 1 when entered; 0, and the tool unchanged, for a
 * null tool or name, or when memory runs out. */
int ZarnToolAddGetTool(ZarnTool* pTool, const char* pszMethod, ZARN_GETTOOL_CALLBACK pfnCallback);
int ZarnToolAddGetInformation(ZarnTool* pTool, const char* pszMethod,
                              ZARN_GETINFORMATION_CALLBACK pfnCallback);
int ZarnToolAddGetData(ZarnTool* pTool, const char* pszMethod, ZARN_GETDATA_CALLBACK pfnCallback);
int ZarnToolAddSetData(ZarnTool* pTool, const char* pszMethod, ZARN_SETDATA_CALLBACK pfnCallback);
int ZarnToolAddAppendDescription(ZarnTool* pTool, const char* pszMethod,
                                 ZARN_APPENDDESCRIPTION_CALLBACK pfnCallback);

/* ---- Display controls -------------------------------------------------------------------- */

/* A display control: an IZARN_LinkedControl underneath, whose two calls go to the callbacks. */
typedef struct ZarnLinkedControl ZarnLinkedControl;

/* New values of the variable: all nCount values it holds, position 0 first (polling, reloads,
 * UM_UPDATEDATA, UM_UPDATEDATASEND2HARD). The array is valid during the call only. */
typedef void (*ZARN_SHOWVALUES_CALLBACK)(void* pContext, const char* pszVarName, const int32_t* plValues,
                                         int nCount);
/* The control is (re)initialised from the variable (UM_INITCONTROL): sIndex is the position to
 * show first, -1 for the whole array; then all nCount values. */
typedef void (*ZARN_INITFROMVARIABLE_CALLBACK)(void* pContext, const char* pszVarName, int16_t sIndex,
                                               const int32_t* plValues, int nCount);

/* A new display control; a null callback ignores its calls. Null when memory runs out. */
ZarnLinkedControl* ZarnLinkedControlCreate(void* pContext, ZARN_SHOWVALUES_CALLBACK pfnShowValues,
                                           ZARN_INITFROMVARIABLE_CALLBACK pfnInitFromVariable);
/* Frees it (null is ignored): after DetachToVariable, or once the control is released. */
void ZarnLinkedControlDestroy(ZarnLinkedControl* pControl);
/* The address LinkToVariable takes for it (a_lControlPtr, as a VT_I8): that of its
 * IZARN_LinkedControl. 0 for null. */
intptr_t ZarnLinkedControlAddress(const ZarnLinkedControl* pControl);

#ifdef __cplusplus
}
#endif

#endif /* ZARN_ZARN_TOOLS_H */
