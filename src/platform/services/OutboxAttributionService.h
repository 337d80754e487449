#pragma once
// The attribution service of this platform: every call goes to an outbox on
// disk (`outbox/attribution.jsonl` in the data directory), from which a sender
// delivers it. The app key is kept in memory for the sender and never written:
// the records carry the envelope and then name the call ("type") and its fields
// only, for instance
//   {"id":"…","time":"…",<the envelope>,"type":"ad_click","ad_network":"…","ad_type":1,
//    "ad_id":"…","mediation_platform":"MAX","custom_properties":null,"check_id":null}
// The start record's settings stay one object ("config"), never text.
// Reports made before the service is initialised are kept like the others, as
// the service queues them until it starts.
#include <mutex>

#include "platform/services/AttributionService.h"
#include "platform/services/Outbox.h"
#include "platform/services/RecordEnvelope.h"

namespace engine {

class OutboxAttributionService : public AttributionService {
 public:
  /// Keeps the records in memory until its outbox is opened on a file; every record starts with
  /// `envelope`, which must outlive this.
  OutboxAttributionService(Log& log, const Clock& clock, const RecordEnvelope& envelope)
      : log_(log), outbox_(log, clock), envelope_(envelope) {}

  void preinitialize(const std::string& app_key) override;
  void initialize(const std::string& app_key, const AttributionConfig& config) override;
  void set_gdpr_area(bool in_gdpr_area) override;
  void track_ad_click(const AdClickReport& report) override;
  void track_ad_impression(const AdImpressionReport& report) override;

  /// The records waiting to be sent.
  Outbox& outbox() { return outbox_; }
  /// The key given at pre-initialisation (empty before), for a sender that signs its batches.
  std::string app_key() const;
  bool initialized() const;

 private:
  /// Keeps a well-formed key; a malformed one is refused with an error that does not show it.
  bool take_key(const std::string& app_key, const char* call);
  /// A record of this call's type, after the envelope.
  nlohmann::ordered_json record_of(const char* type) const;

  Log& log_;
  Outbox outbox_;
  const RecordEnvelope& envelope_;
  mutable std::mutex mutex_;  // the key and state are read by a sender's thread
  std::string app_key_;
  bool initialized_ = false;
};

}  // namespace engine
