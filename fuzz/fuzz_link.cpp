// The link's receive side: the radio's answers are arbitrary bytes, arriving
// in arbitrary pieces, from a scripted port. A block read succeeds only with
// an answer that echoes its request and gives exactly its data; a write only
// with an acknowledgement; a failed read leaves its destination alone.
#include "FuzzSupport.h"

#include "core/link/RadioLink.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Every Read takes one control byte (how many of the asked bytes arrive) and
// then those bytes; a quiet wait swallows a control-chosen number of bytes.
class ScriptedPort : public RadioLink {
public:
    ScriptedPort(const std::uint8_t* data, std::size_t size) : m_script(data, data + size) {}

    std::size_t Write(const void*, std::size_t count) override { return count; }
    std::size_t Read(void* buffer, std::size_t count) override {
        m_lastAnswer.clear();
        if (m_pos >= m_script.size())
            return 0;
        std::size_t n = m_script[m_pos++] % (count + 1);
        n = std::min(n, m_script.size() - m_pos);
        std::memcpy(buffer, m_script.data() + m_pos, n);
        m_lastAnswer.assign(m_script.begin() + static_cast<long>(m_pos),
                            m_script.begin() + static_cast<long>(m_pos + n));
        m_pos += n;
        return n;
    }
    void PurgeInput() override {}
    bool DiscardUntilQuiet(int, int) override {
        if (m_pos < m_script.size()) {
            std::size_t n = m_script[m_pos++] % 32;
            m_pos += std::min(n, m_script.size() - m_pos);
        }
        return true;
    }
    void Pause(int) override {}

    const std::vector<std::uint8_t>& LastAnswer() const { return m_lastAnswer; }

private:
    std::vector<std::uint8_t> m_script;
    std::size_t m_pos = 0;
    std::vector<std::uint8_t> m_lastAnswer;
};

const std::uint16_t kAddresses[] = {0x0000, 0x0130, 0x08E0, 0x1FF0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptedPort link(data, size);
    std::string identity = "before";
    unsigned char identityByte = 0x55;
    if (link.EnterProgramMode(identity, identityByte))
        FUZZ_CHECK(identity.size() == RadioLink::kIdentityTextLength);
    else
        FUZZ_CHECK(identity == "before" && identityByte == 0x55);
    for (std::uint16_t address : kAddresses) {
        unsigned char block[16];
        std::memset(block, 0xA5, sizeof block);
        if (link.ReadBlock(address, 16, block)) {
            const std::vector<std::uint8_t>& answer = link.LastAnswer();
            FUZZ_CHECK(answer.size() == 20);
            FUZZ_CHECK(answer[0] == 'R' && answer[1] == (address >> 8) &&
                       answer[2] == (address & 0xFF) && answer[3] == 0x10);
            FUZZ_CHECK(std::memcmp(block, answer.data() + 4, 16) == 0);
        } else {
            FUZZ_CHECK(std::all_of(block, block + 16, [](unsigned char b) { return b == 0xA5; }));
        }
        const bool written = link.WriteBlock(address, 16, block);
        if (written)
            FUZZ_CHECK(link.LastAnswer() == std::vector<std::uint8_t>{RadioLink::kAck});
        if (link.LastCommandRefused())
            FUZZ_CHECK(!written && link.LastAnswer().size() == 1 &&
                       link.LastAnswer()[0] != RadioLink::kAck);
        link.TuneWrite(address, 16, block);
        link.AdjustLive(address, 8, block);
    }
    return 0;
}
