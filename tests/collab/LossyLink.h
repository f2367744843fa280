#pragma once
// Two reliable transfers joined in memory by a link that loses, repeats,
// reorders and damages datagrams at seeded random, for the headless tests
// and the transfer benchmark.
#include "base/ErrorCodes.h"
#include "collab/CCollabICETCP.h"
#include "collab/CCollabLinkPort.h"
#include "collab/CCollabManager.h"
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

struct LossyOdds {
    double loss = 0, repeat = 0, reorder = 0, damage = 0; // each of a datagram
};

// One side: sends into the other side's transfer and keeps what arrives.
class LossySide : public CCollabLinkPort {
public:
    LossySide(EICEConnectionType kind, LossyOdds odds, unsigned seed)
        : m_cTransfer(kind, *this), m_sOdds(odds), m_Random(seed)
    {
    }
    void Join(LossySide& peer) { m_pPeer = &peer; }

    int NetSendChunk(const uint8_t* data, size_t length, bool) override
    {
        std::vector<std::vector<uint8_t>> out;
        {
            std::lock_guard lock(m_mtxLink);
            std::vector<uint8_t> datagram(data, data + length);
            if (Chance(m_sOdds.damage))
                datagram[m_Random() % length] ^= uint8_t(1 + m_Random() % 255);
            if (!Chance(m_sOdds.loss)) {
                if (Chance(m_sOdds.reorder) && m_aHeld.empty()) {
                    m_aHeld = datagram; // goes after the next one
                } else {
                    out.push_back(datagram);
                    if (Chance(m_sOdds.repeat))
                        out.push_back(datagram);
                    if (!m_aHeld.empty())
                        out.push_back(std::move(m_aHeld)), m_aHeld.clear();
                }
            }
            m_nSent += length;
        }
        for (const auto& datagram : out)
            (void)m_pPeer->m_cTransfer.RXData(datagram.data(), datagram.size());
        return kErrNone;
    }
    void Deliver(std::unique_ptr<CCollabIncoming> message) override
    {
        std::lock_guard lock(m_mtxArrived);
        m_aArrived.push_back(std::move(message));
        m_cvArrived.notify_all();
    }
    void GaveUp() override { m_fGaveUp = true; }

    // Waits (heartbeats going) until `count` messages arrived or the limit passed.
    bool WaitFor(size_t count, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::unique_lock lock(m_mtxArrived);
        while (m_aArrived.size() < count && std::chrono::steady_clock::now() < end) {
            lock.unlock();
            (void)m_cTransfer.Heartbeat();
            (void)m_pPeer->m_cTransfer.Heartbeat();
            lock.lock();
            m_cvArrived.wait_for(lock, std::chrono::milliseconds(20));
        }
        return m_aArrived.size() >= count;
    }
    std::vector<std::unique_ptr<CCollabIncoming>> Arrived()
    {
        std::lock_guard lock(m_mtxArrived);
        return std::move(m_aArrived);
    }

    CCollabICETCP m_cTransfer;
    bool m_fGaveUp = false;
    uint64_t m_nSent = 0;

private:
    bool Chance(double odds) { return odds > 0 && std::uniform_real_distribution<double>(0, 1)(m_Random) < odds; }

    LossySide* m_pPeer = nullptr;
    LossyOdds m_sOdds;
    std::mt19937 m_Random;
    std::mutex m_mtxLink;
    std::vector<uint8_t> m_aHeld;
    std::mutex m_mtxArrived;
    std::condition_variable m_cvArrived;
    std::vector<std::unique_ptr<CCollabIncoming>> m_aArrived;
};

// Both sides, joined and started.
struct LossyPair {
    LossyPair(EICEConnectionType kind, LossyOdds odds, unsigned seed, const std::string& folderA = "",
              const std::string& folderB = "")
        : a(kind, odds, seed), b(kind, odds, seed * 7919 + 1)
    {
        a.Join(b);
        b.Join(a);
        a.m_cTransfer.Init(1, folderA);
        b.m_cTransfer.Init(2, folderB);
        a.m_cTransfer.ICENegotiationComplete();
        b.m_cTransfer.ICENegotiationComplete();
    }
    ~LossyPair()
    {
        a.m_cTransfer.Stop();
        b.m_cTransfer.Stop();
    }
    LossySide a, b;
};
