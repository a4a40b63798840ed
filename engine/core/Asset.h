#pragma once
// Shared, loaded-once data: sounds, textures, meshes, templates, data records.
// Fields hold them as std::shared_ptr<T>; scene data names them by path under assets/.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

class Asset {
public:
    using Super = void;
    static const ClassInfo& staticClass();
    static void reflect(ClassBuilder<Asset>&) {}
    virtual ~Asset() = default;
    virtual const ClassInfo& classInfo() const = 0;
    std::string path;  // as named in the data ("sounds/door.ogg"); empty for assets made at run time
};

namespace assets {
// Reads one asset file; returns null and sets `error` on failure.
using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;
void registerLoader(const ClassInfo& cls, Loader loader);

// Loads (once; later calls share it) the asset at `path` under the assets folder as `cls`
// or a subclass with a loader. Classes without a loader of their own that have fields are
// read as JSON data records. Null with `error` set on failure.
std::shared_ptr<Asset> load(const ClassInfo& cls, std::string_view path, std::string& error);
template <class T> std::shared_ptr<T> load(std::string_view path) {
    std::string error;
    auto a = std::dynamic_pointer_cast<T>(load(T::staticClass(), path, error));
    if (!a) log::error(error);
    return a;
}
// The file for a data path. Paths stay inside the assets folder: absolute paths and ".."
// are refused (empty result).
std::filesystem::path resolve(std::string_view path);
void clearCache();
// A whole text file, for loaders of text formats; false with `error` naming the file.
bool readText(const std::filesystem::path& file, std::string& text, std::string& error);
}  // namespace assets

}  // namespace engine
