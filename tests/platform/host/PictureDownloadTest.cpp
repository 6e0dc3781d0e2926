// Picture download against a small HTTP server on the loopback interface, and the address rules.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "platform/core/CoreFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/host/Picture.h"
#include "platform/host/PictureDownload.h"
#include "platform/render/Atlas.h"

namespace {

// Serves fixed responses by path on 127.0.0.1 (an ephemeral port), one connection at a time.
class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, std::string> routes) : routes_(std::move(routes)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The choice is
        // read back below and used by Url.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        // The thread starts last, when the socket is already listening and the routes are in
        // place, because Serve uses both.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag is set before the socket is shut down, so the serving loop does not go round
        // again. The join comes last because the thread reads members that are destroyed after
        // this body.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            // A failed accept ends the thread. This is the way out when the destructor shuts the
            // socket down while the thread waits here.
            if (c < 0) return;
            std::string req;
            char buf[1024];
            // A request may arrive in several pieces, so reading goes on until the blank line that
            // ends the headers, or until the client stops sending.
            while (req.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            // The path lies between the first two spaces. In "GET /ok.png HTTP/1.1" these are at 3
            // and 11, which gives the seven characters of "/ok.png".
            const size_t s = req.find(' '), e = req.find(' ', s + 1);
            const std::string path = s == std::string::npos ? "" : req.substr(s + 1, e - s - 1);
            auto it = routes_.find(path);
            const std::string resp = it != routes_.end() ? it->second
                                                         : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            size_t sent = 0;
            while (sent < resp.size()) {
                // One send may take only part of the data, hence the loop. A client that refuses a
                // large body may close early, and without MSG_NOSIGNAL the resulting SIGPIPE would
                // end the whole test process.
                const ssize_t n = ::send(c, resp.data() + sent, resp.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }
    std::map<std::string, std::string> routes_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the destroying thread and read by the serving thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Without a Content-Length the end of the body is marked only by the closed connection, so a
// client cannot know the size beforehand.
std::string Ok(const std::string& body, bool withLength = true) {
    std::string h = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n";
    if (withLength) h += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return h + "\r\n" + body;
}

std::string PngBytes(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 90);
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    const std::string file = std::string(NIGHTFIELD_TEST_TMP) + "/download-" + std::to_string(::getpid()) + ".png";
    std::string err, bytes;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_TRUE(engine::Atlas::WritePng(file, img, err)) << err;
    EXPECT_TRUE(engine::ReadFile(file, bytes));
    return bytes;
}

class DownloadTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::PictureDownload::Install();
    }
    void TearDown() override {
        // Transfers are cancelled before the service is removed, and both happen before the base
        // fixture is torn down, in reverse order of SetUp.
        engine::PictureDownload::CancelAll();
        engine::PictureDownload::Uninstall();
        CoreTest::TearDown();
    }
    // Frames until every transfer has ended (bounded: the server is local).
    static void Settle() {
        for (int i = 0; i < 2000 && engine::PictureDownload::ActiveCount() > 0; ++i) {
            Frames(1);
            // Frames use simulated time and pass almost at once. The sleep gives the transfer real
            // time, up to at least two seconds in total.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

}  // namespace

TEST(PictureAddress, OnlyHttpAndHttpsWithAHost) {
    // The scheme is matched without regard to case. The refused list below covers other schemes, a
    // missing host, a single slash, and spaces or line breaks inside the address.
    for (const char* ok : {"http://127.0.0.1/a.png", "https://cdn.example/x?y=1", "HTTPS://A.B/c"})
        EXPECT_TRUE(engine::PictureDownload::IsAllowedUrl(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "ftp://h/x", "gopher://h", "http://", "http:///x", "javascript:1",
                            "//h/x", "http://h/a b", "http://h/\n", "data:image/png;base64,AAAA", "", "http:/h"})
        EXPECT_FALSE(engine::PictureDownload::IsAllowedUrl(bad)) << bad;
}

TEST(PictureBytes, Base64AndSignatures) {
    std::vector<uint8_t> out;
    // White space inside the text is skipped, so wrapped data decodes as well.
    EXPECT_TRUE(engine::Base64Decode("aGVs bG8=", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello");
    // Seven characters carry 42 bits, enough for five bytes.
    EXPECT_TRUE(engine::Base64Decode("aGVsbG8", out));  // padding optional
    EXPECT_EQ(out.size(), 5u);
    // A single character holds only six bits, less than one byte. The others have data after the
    // padding or characters outside the standard alphabet, including the "-" of the URL variant.
    for (const char* bad : {"a", "aGVsbG8=x", "aGV*bG8=", "aGVsbG8-"}) EXPECT_FALSE(engine::Base64Decode(bad, out)) << bad;
    EXPECT_FALSE(engine::DecodePicture(out));  // "hello" is no picture
    // A PNG header that claims a giant picture is refused before decoding.
    std::string png = PngBytes(2, 2);
    // The width starts at offset 16, after the 8-byte signature, the chunk length and the chunk
    // type. Its high byte turns a width of 2 into more than two billion.
    png[16] = 0x7F;
    EXPECT_FALSE(engine::DecodePicture(std::vector<uint8_t>(png.begin(), png.end())));
}

TEST_F(DownloadTest, LoopbackPicturesAndFailures) {
    const std::string png = PngBytes(4, 3);
    // Just over the limit, and served both with and without a stated length, so the limit has to
    // hold for the bytes received as well as for the header.
    const std::string big(engine::kMaxPictureBytes + 100, 'x');
    LoopbackServer server({
        {"/ok.png", Ok(png)},
        {"/nolength.png", Ok(png, false)},
        {"/big", Ok(big)},
        {"/big-unstated", Ok(big, false)},
        {"/text", Ok("not a picture")},
        {"/to-file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
    });
    std::map<std::string, std::string> got;
    for (const char* path : {"/ok.png", "/nolength.png", "/big", "/big-unstated", "/text", "/to-file", "/missing"}) {
        const std::string p = path;
        // The callbacks run later, inside Settle. The path is therefore copied into each one,
        // while the map is captured by reference and lives until the end of the test.
        ASSERT_TRUE(engine::PictureDownload::Fetch(server.Url(p), nullptr, [&got, p](std::shared_ptr<const engine::Sprite> s) {
            // Failures must also call back, with a null sprite. A callback that never came would
            // leave an empty entry, which does not equal "none".
            got[p] = s ? std::to_string(s->rect.z) + "x" + std::to_string(s->rect.w) : "none";
        }));
    }
    // A disallowed address is refused at the call. The redirect above is different: its first
    // address is fine, so Fetch accepts it and the failure arrives through the callback.
    EXPECT_FALSE(engine::PictureDownload::Fetch("file:///etc/passwd", nullptr, [](auto) {}));
    Settle();
    EXPECT_EQ(got["/ok.png"], "4x3");
    EXPECT_EQ(got["/nolength.png"], "4x3");
    for (const char* p : {"/big", "/big-unstated", "/text", "/to-file", "/missing"}) EXPECT_EQ(got[p], "none") << p;
}

TEST_F(DownloadTest, CallbackOfADestroyedOwnerIsDropped) {
    LoopbackServer server({{"/ok.png", Ok(PngBytes(2, 2))}});
    auto* owner = engine::GameObject::Create("AdView");
    bool called = false;
    ASSERT_TRUE(engine::PictureDownload::Fetch(server.Url("/ok.png"), owner, [&](auto) { called = true; }));
    // The owner goes before any frame has run, so the transfer is still outstanding. Settle then
    // gives it time to end, and the flag must stay false.
    engine::Destroy(owner);
    Settle();
    EXPECT_FALSE(called);
}
