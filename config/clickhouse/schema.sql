-- The game's reports in ClickHouse: one table per outbox, fed by the game itself through the
-- HTTP interface (collector_url with {outbox}, see the README). A record's id is its key: a
-- batch sent again after a lost answer leaves one row per record once the parts are merged,
-- and at once for queries with FINAL.
--
-- Nested objects arrive as dotted columns (input_format_import_nested_json=1): the event's
-- `parameters` and the attribution start record's `config`. Fields no column names are
-- skipped (input_format_skip_unknown_fields=1), so a newer game never has a batch refused;
-- `schema` says which shape a row came in.

CREATE DATABASE IF NOT EXISTS game;

CREATE TABLE IF NOT EXISTS game.analytics
(
    id String,
    time DateTime,
    schema UInt16,
    install_id String,
    session_id String,
    app_version String,
    platform String,
    event String,
    `parameters.ad_platform` String,
    `parameters.ad_source` String,
    `parameters.ad_unit_name` String,
    `parameters.ad_format` String,
    `parameters.value` Float64,
    `parameters.currency` String
)
ENGINE = ReplacingMergeTree
PARTITION BY toYYYYMM(time)
ORDER BY id;

CREATE TABLE IF NOT EXISTS game.attribution
(
    id String,
    time DateTime,
    schema UInt16,
    install_id String,
    session_id String,
    app_version String,
    platform String,
    type String,
    ad_network String,
    mediation_platform String,
    ad_app_id Nullable(String),
    ad_id String,
    ad_type UInt8,
    ecpm Float64,
    currency_type String,
    rendered UInt8,
    check_id Nullable(String),
    in_gdpr_area UInt8,
    `config.debug_mode` UInt8,
    `config.logging` UInt8,
    `config.gdpr_area` UInt8,
    `config.child_directed` UInt8,
    `config.custom_domain` String,
    `config.attribution_callback` UInt8
)
ENGINE = ReplacingMergeTree
PARTITION BY toYYYYMM(time)
ORDER BY id;
