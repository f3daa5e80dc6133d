/*
 * Loads YAML files by path and keeps caches of the parsed documents and of the records and
 * templates built from them. A load goes through FindDocument to LoadRecord or LoadTemplate, whose
 * readers call back here for what a file names, so loads can nest. Both list the new object before
 * filling it, and take it off the list again if that throws. Unloading goes by use counts, and
 * queued requests run at the end of the frame.
 */
#include "platform/assets/assets.h"

#include <algorithm>

#include "base/files.h"
#include "base/yaml.h"
#include "platform/assets/template_builder.h"

namespace Qel::Platform {
namespace {

constexpr const char* Extension = ".yaml";

/// Paths also come from the configuration and from peers, and must not lead out of the content folder.
bool StaysInside(const std::filesystem::path& path) {
    // The path is compared element by element: "a..b" passes, while "../a" and "a/../b" are both
    // refused.
    return path.is_relative() && std::ranges::find(path, "..") == path.end();
}

} // namespace

Assets::Assets(SceneWorld& world, std::filesystem::path folder, ContentTypes types)
    : _world(world), _folder(std::move(folder)), _types(std::move(types)) {}

Assets& Assets::Install(SceneWorld& world, std::filesystem::path folder, ContentTypes types) {
    return world.Provide(std::make_shared<Assets>(world, std::move(folder), std::move(types)));
}

bool Assets::Exists(const std::string& path) const {
    // With an error code, a failed lookup on disk counts as a missing file instead of throwing.
    std::error_code ignored;
    return _documents.contains(path) ||
           (StaysInside(path) && std::filesystem::is_regular_file(_folder / (path + Extension), ignored));
}

std::vector<std::string> Assets::List(const std::string& folder) const {
    std::vector<std::string> paths;
    // A label that is not a folder gives an empty list, not an error.
    if (!StaysInside(folder) || !std::filesystem::is_directory(_folder / folder)) {
        return paths;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder / folder)) {
        if (entry.is_regular_file() && entry.path().extension() == Extension) {
            paths.push_back(entry.path().lexically_relative(_folder).replace_extension().string());
        }
    }
    std::ranges::sort(paths);
    return paths;
}

SceneObject& Assets::Template(const std::string& path) {
    // The second shared pointer keeps the use count above 1, so unloading passes over the template
    // and plain references to it can be kept.
    return *_pinnedTemplates.insert_or_assign(path, LoadTemplate(path)).first->second;
}

SceneObject& Assets::Instantiate(const std::string& path, SceneObject* parent) {
    // The temporary pointer holds the template until the call returns, without pinning it.
    return _world.Instantiate(*LoadTemplate(path), parent);
}

const Document& Assets::ReadDocument(const std::string& path) {
    const Document* document = FindDocument(path);
    if (document == nullptr) {
        throw IOException(Format("there is no asset '{0}'", path));
    }
    return *document;
}

const Document* Assets::FindDocument(const std::string& path) {
    if (const auto cached = _documents.find(path); cached != _documents.end()) {
        return &cached->second;
    }
    if (!Exists(path)) {
        return nullptr;
    }
    const std::string file = path + Extension;
    Document::List documents = Yaml::ParseAll(Files::ReadText(_folder / file), file);
    if (documents.size() > 1) {
        documents[1].Fail("a second document is not expected here");
    }
    if (documents.empty()) {
        documents.emplace_back(Document::Map(), SourceLocation{std::make_shared<const std::string>(file), 1});
    }
    // Callers may keep the reference: std::map does not move its nodes, and nothing erases from
    // this cache.
    return &_documents.emplace(path, std::move(documents.front())).first->second;
}

std::shared_ptr<ContentRecord> Assets::LoadRecord(const std::string& path, RecordFactory fallback) {
    // This must come before the cache lookup, because a record that is being read is already
    // listed there. If a holds b and b holds a, the second request for a throws here instead of
    // handing out a half-read record.
    if (std::ranges::find(_recordsBeingRead, path) != _recordsBeingRead.end()) {
        throw InvalidOperationException(Format("'{0}' contains itself", path));
    }
    if (const auto cached = _records.find(path); cached != _records.end()) {
        return cached->second;
    }
    const Document& source = ReadDocument(path);
    ContentReader reader(*this);
    std::shared_ptr<ContentRecord> record = reader.FactoryFor(source, fallback)();

    // Listed before it is read, so that the templates that it names may name it in turn.
    _records.emplace(path, record);
    _recordsBeingRead.push_back(path);
    try {
        reader.ReadRecord(source, *record);
    } catch (...) {
        // Nested loads have removed their own entries by now, so the last one is this path.
        // Erasing the cached record makes the next load start afresh.
        _recordsBeingRead.pop_back();
        _records.erase(path);
        throw;
    }
    _recordsBeingRead.pop_back();
    return record;
}

Scene& Assets::LoadScene(const std::string& name, SceneLoadMode mode) {
    // The content is loaded and checked before the world is touched, which is what leaves the old
    // scenes in place when it is faulty.
    const std::shared_ptr<SceneObject> content = LoadTemplate("Scenes/" + name);
    if (!content->Components().empty()) {
        ReadDocument("Scenes/" + name).Fail("a scene has only children, no components of its own");
    }
    return mode == SceneLoadMode::Single ? _world.ReplaceScenes(name, content.get())
                                         : _world.AddScene(name, content.get());
}

std::shared_ptr<const LoadRequest> Assets::RequestScene(std::string name, SceneLoadMode mode) {
    _pending.push_back(
        {std::make_shared<LoadRequest>(), [this, name = std::move(name), mode] { LoadScene(name, mode); }});
    return _pending.back().request;
}

void Assets::UnloadUnused() {
    // A count of 1 means that the cache is the only holder.
    const auto isUnused = [](const auto& entry) { return entry.second.use_count() == 1; };
    // Templates go first, since their fields may hold records and so keep them in use.
    std::erase_if(_templates, isUnused);

    // Freeing one record lets go of those that it names.
    while (std::erase_if(_records, isUnused) > 0) {
    }
}

// Makes a single pass: records that the freed one named stay until they are unloaded in turn. The
// parsed document stays cached, so a later load does not read the file again.
void Assets::UnloadIfUnused(const std::string& path) {
    const auto unload = [&](auto& cache) {
        if (const auto entry = cache.find(path); entry != cache.end() && entry->second.use_count() == 1) {
            cache.erase(entry);
        }
    };
    unload(_templates);
    unload(_records);
}

void Assets::Check(const std::string& path) {
    // A registered format takes precedence, so its files are not loaded as a record or template
    // even if they look like one.
    if (const ContentTypes::FileCheck* check = _types.FindFormat(path)) {
        (*check)(*this, path);
    } else if (path == PaletteFile) {
        FromDocument<std::map<std::string, Color>>(ReadDocument(path));
    } else if (path == LayersFile) {
        for (const auto& layer : ReadDocument(path).AsMap()) {
            ContentReader(*this).ReadLayer(layer.value);
        }
    } else if (HoldsRecord(path)) {
        LoadRecord(path);
    } else {
        LoadTemplate(path);
    }
}

void Assets::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) {
        return;
    }
    // Taking the whole queue first lets a running load queue further requests, which then wait for
    // the next end of frame.
    for (const Pending& pending : std::exchange(_pending, {})) {
        try {
            pending.load();
        } catch (const std::exception&) {
            // The failure is left for whoever polls the request, and the remaining loads still
            // run.
            pending.request->error = std::current_exception();
        }
        pending.request->isDone = true;
    }
}

bool Assets::HoldsRecord(const std::string& path) {
    const Document& document = ReadDocument(path);
    return document.IsMap() && document.Find("type") != nullptr;
}

std::shared_ptr<SceneObject> Assets::LoadTemplate(const std::string& path) {
    if (const auto cached = _templates.find(path); cached != _templates.end()) {
        return cached->second;
    }
    TemplateBuilder builder(*this);
    std::shared_ptr<SceneObject> root = builder.BuildObjects(path);

    // Listed before its fields are read, so that templates may name each other.
    _templates.emplace(path, root);
    // The chain starts empty here, because a template may lead back to a record that is still
    // being read. If record a names template t and t names a, the listed, partly read a is
    // returned and no cycle is reported.
    std::vector<std::string> outerRecords = std::exchange(_recordsBeingRead, {});
    try {
        builder.ReadFields();
    } catch (...) {
        // The outer chain must be back before the exception goes on, because each LoadRecord
        // further out pops its own entry. The pin goes too, since a template that names itself may
        // have been pinned by Template while its fields were read.
        _recordsBeingRead = std::move(outerRecords);
        _templates.erase(path);
        _pinnedTemplates.erase(path);
        throw;
    }
    _recordsBeingRead = std::move(outerRecords);
    return root;
}

} // namespace Qel::Platform
