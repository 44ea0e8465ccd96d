#include "arcade/GameManager.h"

#include "arcade/save_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tapfall {

namespace {

// The whole of a regular file, or nothing.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    // O_NONBLOCK so that a FIFO at this path cannot hang the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.emplace();
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                bytes.reset();
                break;
            }
        }
    }
    ::close(fd);
    return bytes;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void GameManager::describe(ClassBuilder<GameManager>& c) {
    c.field("isGameOver", &GameManager::isGameOver);
    c.field("currentScore", &GameManager::currentScore);
    c.field("isGameStartedFirstTime", &GameManager::isGameStartedFirstTime);
    c.field("isMusicOn", &GameManager::isMusicOn);
    c.field("hiScore", &GameManager::hiScore);
    c.field("points", &GameManager::points);
    c.field("textureStyle", &GameManager::textureStyle);
    c.field("canShowAds", &GameManager::canShowAds);
    c.field("showRate", &GameManager::showRate);
    c.op("Save", &GameManager::Save);
    c.op("Load", &GameManager::Load);
}
TAPFALL_REGISTER(GameManager)

Ref<GameManager>& GameManager::instance(Game& game) {
    return game.classInstance<GameManager>();
}

void GameManager::onCreate() {
    if (!game().registerInstance(*this)) return;
    keepAlive(object());
    InitializeVariables();
    InitializeCoinManager();
}

void GameManager::onStart() {
    if (!instance(game())) log().error("GameManager 实例为空。请确保 GameManager 正确初始化。");
}

std::filesystem::path GameManager::savePath() const {
    const std::filesystem::path& directory = device().dataDirectory;
    if (directory.empty()) return {};
    return directory.string() + "/" + kSaveFileName;
}

void GameManager::Save() {
    const std::filesystem::path file = savePath();
    if (!data || file.empty()) return;
    // Written in full beside the file, then renamed over it: a game killed at any moment leaves
    // the old file or the new one, never half a file. A temporary file left by a killed save is
    // replaced by the next one.
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    data->setIsGameStartedFirstTime(isGameStartedFirstTime);
    data->setIsMusicOn(isMusicOn);
    data->setShowRate(showRate);
    const bool written = writeAll(fd, save_file::encode(*data));
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), file.c_str()) != 0)
        ::unlink(temporary.c_str());
}

void GameManager::Load() {
    const std::filesystem::path file = savePath();
    if (file.empty()) return;
    if (const std::optional<std::string> bytes = readFile(file))
        if (std::optional<GameData> record = save_file::decode(*bytes)) data = *record;
}

void GameManager::InitializeVariables() {
    Load();
    if (data && !data->getIsGameStartedFirstTime()) {
        isGameStartedFirstTime = data->getIsGameStartedFirstTime();
        isMusicOn = data->getIsMusicOn();
        points = data->getPoints();
        textureStyle = data->getTexture();
        canShowAds = data->getCanShowAds();
        showRate = data->getShowRate();
        return;
    }
    isGameStartedFirstTime = false;
    isMusicOn = true;
    hiScore = 0;
    points = 0;
    textureStyle = 0;
    canShowAds = true;
    showRate = true;
    data.emplace();
    data->setIsGameStartedFirstTime(isGameStartedFirstTime);
    data->setIsMusicOn(isMusicOn);
    data->setShowRate(showRate);
    Save();
    Load();
}

void GameManager::InitializeCoinManager() {
    CoinManager* found = object().getComponent<CoinManager>();
    coinManager = found ? found : &object().addComponent<CoinManager>();
}

} // namespace tapfall
