// The page's share sheet hands pictures to the browser's own sheet where it takes files, and
// the text alone, or a copy of it, where it does not. Runs only in the browser build.

#ifdef TR_WEB

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/MemoryClipboard.h"
#include "platform/services/ShareSheet.h"

namespace tr {
namespace {

// A browser's share API as the test wants it: whether it has one, whether it takes files, and
// what it was handed ("title|text|name:type:bytes,...", or "" when it was not asked).
void fakeBrowserSheet(bool present, bool takesFiles) {
    EM_ASM(
        {
            const nav = (globalThis.navigator = globalThis.navigator || {});
            Module.shared = "";
            if (!$0) {
                delete nav.share;
                delete nav.canShare;
                return;
            }
            nav.canShare = (data) => !data.files || $1 !== 0;
            nav.share = (data) => {
                const files = (data.files || []).map((f) => f.name + ":" + f.type + ":" + f.size).join(",");
                Module.shared = data.title + "|" + data.text + "|" + files;
                return Promise.resolve();
            };
        },
        present, takesFiles);
}

EM_JS(char*, trTestShared, (), {
    const size = lengthBytesUTF8(Module.shared) + 1;
    const text = _malloc(size);
    stringToUTF8(Module.shared, text, size);
    return text;
});

std::string handed() {
    char* text = trTestShared();
    std::string out = text;
    std::free(text);
    return out;
}

TEST(WebShareSheet, PicturesGoToTheBrowsersSheetWhereItTakesFilesElseTheTextAloneOrACopy) {
    const std::filesystem::path picture = "/tmp/web-share-test/score.png";
    std::filesystem::create_directories(picture.parent_path());
    std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(32, '\0');
    struct Row {
        const char* what;
        bool present, takesFiles;
        std::string handed, copied;
    } rows[] = {
        {"a sheet that takes files", true, true, "Tap Race|I won!|score.png:image/png:40", ""},
        {"a sheet for text only", true, false, "Tap Race|I won!|", ""},
        {"no sheet at all", false, false, "", "I won!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fakeBrowserSheet(row.present, row.takesFiles);
        Engine engine;
        MemoryClipboard clipboard;
        ShareSheet sheet(engine, clipboard, "/tmp/web-share-test/shared");
        sheet.share(ShareRequest{"Tap Race", "", "I won!", {picture.string(), "/tmp/web-share-test/missing.png"}});
        EXPECT_EQ(handed(), row.handed);
        EXPECT_EQ(clipboard.text(), row.copied);
    }
    fakeBrowserSheet(false, false);
}

}  // namespace
}  // namespace tr

#endif
