// The shared library's interface: the C signatures callers are built
// against, and nothing but C names exported.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <type_traits>

#include "platform/window_handles.h"
#include "qelutil.h"

namespace {

// True when the function's pointer type is exactly Expected; any change to a parameter or the
// return type, even an added or dropped const, fails the build.
template <auto Function, class Expected>
constexpr bool hasSignature = std::is_same_v<decltype(Function), Expected>;

// What the launcher and the tools call, as they call it.
static_assert(hasSignature<&GetSwitch, int32_t (*)(char *, char)>);
static_assert(hasSignature<&GetSwitchNum, int32_t (*)(char *, char, int32_t)>);
static_assert(hasSignature<&GetSwitchStr, int32_t (*)(char *, char, char *, const char *)>);
static_assert(hasSignature<&GetSwitchFractional,
                           void (*)(char *, char, int32_t *, int32_t *, int32_t, int32_t)>);
static_assert(hasSignature<&atofr, char *(*)(const char *, int32_t *, int32_t *)>);
static_assert(hasSignature<&GetAndRemoveFirst, void (*)(char *, char *)>);
static_assert(hasSignature<&GetAndRemoveFirstQuoted, void (*)(char *, char *)>);
static_assert(hasSignature<&RemoveQuotes, void (*)(char *)>);
static_assert(hasSignature<&Trim, void (*)(char *)>);
static_assert(hasSignature<&TrimAscii, void (*)(char *)>);
static_assert(hasSignature<&TrimL, void (*)(char *)>);
static_assert(hasSignature<&findchar, char *(*)(const char *, char)>);
static_assert(hasSignature<&u32toa, char *(*)(char *, uint32_t)>);
static_assert(hasSignature<&atou32, uint32_t (*)(const char *)>);
static_assert(hasSignature<&CommaNum, void (*)(char *, uint32_t)>);
static_assert(hasSignature<&HasExtension, char *(*)(const char *)>);
static_assert(hasSignature<&AddBackslash, void (*)(char *)>);
static_assert(hasSignature<&ExpandFileName, void (*)(char *)>);
static_assert(hasSignature<&IsDirectory, int32_t (*)(char *, int32_t)>);
static_assert(hasSignature<&GetFilePieces, void (*)(char *, int32_t, int32_t, int32_t, int32_t)>);
static_assert(hasSignature<&GetDrive, char (*)(char *)>);
static_assert(hasSignature<&GetTempName, void (*)(char *, const char *, const char *, uint32_t)>);
static_assert(hasSignature<&CheckForDup, int32_t (*)(const char *, const char *)>);
static_assert(hasSignature<&qelmalloc, void *(*)(uint32_t)>);
static_assert(hasSignature<&qelfree, void (*)(void *)>);
static_assert(hasSignature<&GCDNums, void (*)(uint32_t *, uint32_t *)>);
static_assert(hasSignature<&MakeFrameRate, int32_t (*)(int32_t)>);
static_assert(hasSignature<&GetElapsedTime, char *(*)(char *, uint32_t)>);
static_assert(hasSignature<&LogString, void (*)(const char *, const char *)>);
static_assert(hasSignature<&CopyData, void (*)(QELWindowHandle, QELWindowHandle, uint32_t, uint32_t,
                                               const void *)>);
static_assert(hasSignature<&overwrite, int32_t (*)(const char *, int32_t)>);
// QELModule, QELStatusCancel and the dialog callback types come from qelutil.h, so their names are
// part of each checked signature.
static_assert(hasSignature<&StatusInit, void (*)(const QELModule *, QELWindowHandle, uint32_t)>);
static_assert(hasSignature<&StatusOpen, int32_t (*)(const char *, const char *, QELStatusCancel)>);
static_assert(hasSignature<&StatusSet, void (*)(const char *)>);
static_assert(hasSignature<&StatusMessage, void (*)(const char *, uint32_t)>);
static_assert(hasSignature<&StatusMessageTitle, void (*)(const char *, const char *, uint32_t)>);
static_assert(hasSignature<&StatusAsk, int32_t (*)(const char *, uint32_t)>);
static_assert(hasSignature<&StatusCheck, int32_t (*)()>);
static_assert(hasSignature<&StatusDoCancel, int32_t (*)()>);
static_assert(hasSignature<&StatusGetHWND, QELWindowHandle (*)()>);
static_assert(hasSignature<&StatusClose, void (*)(uint32_t)>);
static_assert(
    hasSignature<&QELDialogInit, int32_t (*)(const QELModule *, QELWindowHandle, void *, int32_t,
                                             int32_t, QELDialogWorker, QELDialogCommand)>);
static_assert(hasSignature<&QELDialogMessage, int32_t (*)(const char *, uint32_t)>);
static_assert(hasSignature<&QELDialogAsk, int32_t (*)(const char *, uint32_t)>);
static_assert(hasSignature<&QELDialogSetTimer, void (*)(QELDialogTimer, uint32_t)>);

// Lists the dynamic symbols the built library defines, by running nm -D --defined-only on the path
// QELUTIL_FILE gives; undefined imports are left out.
std::set<std::string> exportedNames() {
    std::set<std::string> names;
    // The path is spliced in at compile time inside single quotes, so spaces in it survive the
    // shell.
    FILE *nm = popen("nm -D --defined-only '" QELUTIL_FILE "'", "r");
    // If nm cannot be started the set stays empty, and the test fails on that.
    if (!nm) return names;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        char address[64], kind[8], name[400];
        // Defined symbols print as address, kind and name; only lines with all three fields count.
        if (std::sscanf(line, "%63s %7s %399s", address, kind, name) == 3) names.insert(name);
    }
    pclose(nm);
    return names;
}

TEST(QelutilLibrary, ExportsTheFamiliesAndOnlyCNames) {
    const std::set<std::string> names = exportedNames();
    // An empty set would let the loop over names below pass without checking anything.
    ASSERT_FALSE(names.empty());
    // A sample of names from the interface's families must be present.
    for (const char *name :
         {"GetSwitchNum", "GetAndRemoveFirstQuoted", "qelmalloc", "qelfree", "QELFileOpen",
          "QELFileAtEnd", "QELFileGetLine", "QELFileCreate", "QELFilePut", "QELFileClose",
          "StatusOpen", "QELDialogInit", "CopyData", "GetSwitchStrN"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const std::string &name : names)
        EXPECT_NE(name.rfind("_Z", 0), 0u) << "C++ symbol leaks out: " << name;
}

TEST(QelutilLibrary, CallsGoThroughTheSharedLibrary) {
    // The switch is written in lower case but is asked for as 'D', so the lookup must ignore case
    // to find 250000.
    char line[] = "/d250000 in.avi";
    EXPECT_EQ(GetSwitchNum(line, 'D', 0), 250000);
    void *block = qelmalloc(100);
    ASSERT_NE(block, nullptr);
    // Blocks from qelmalloc must start on a 32-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
    qelfree(block);
}

struct Receiver : qel::platform::WindowReceiver {
    void receiveData(const qel::platform::CopyDataBlock &block) override {
        // Keeps exactly count bytes of the block, so the text needs no terminator.
        text.assign(static_cast<const char *>(block.data), block.count);
    }
    std::string text;
};

TEST(QelutilLibrary, AProgramsOwnWindowsShareTheLibrarysTable) {
    // This program has its own copy of the platform layer; a window it
    // registers there must be the one the library's CopyData reaches.
    Receiver receiver;
    // The handle comes from this program's own copy of the platform table.
    const qel::platform::WindowHandle window = qel::platform::registerWindow(&receiver);
    // Sends the five bytes of hello; the receiver gets them only if the library resolves the
    // handle in that same table.
    CopyData(window, 0, 1, 5, "hello");
    EXPECT_EQ(receiver.text, "hello");
    // Unregisters the window so the local receiver is not left in the table after the test.
    qel::platform::unregisterWindow(window);
}

}  // namespace
