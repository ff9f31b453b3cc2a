-- Schema of the members' database for SQL Server. Run as one script (sqlcmd or the ODBC back end);
-- batches are separated by GO. Text columns follow the database's default (case-insensitive)
-- collation. The embedded engine's schema (db/sqlite/schema.sql) has the same tables and columns.

-- Parties -------------------------------------------------------------------------------------

CREATE TABLE individual (
    individual_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    individual_status int NULL,
    title varchar(20) NULL,
    forenames varchar(100) NULL,
    initials varchar(30) NULL,
    surname varchar(100) NULL,
    honours varchar(50) NULL,
    known_as varchar(100) NULL,
    salutation varchar(200) NULL,
    label_name varchar(200) NULL,
    date_of_birth datetime NULL,
    gender varchar(10) NULL,
    comments varchar(2000) NULL,
    previous_surname varchar(100) NULL,
    overseas varchar(10) NULL,
    exclude_direct_m varchar(10) NULL,
    type int NULL,
    ni_number varchar(20) NULL
)
GO
CREATE INDEX ix_individual_surname ON individual (surname)
GO

CREATE TABLE organisation (
    organisation_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    type int NULL,
    company_name varchar(200) NULL,
    trading_as varchar(200) NULL,
    label_name varchar(200) NULL,
    overseas char(1) NULL,
    head_office char(1) NULL,
    comments varchar(2000) NULL,
    status int NULL,
    exclude_direct_m char(1) NULL,
    parent_ref int NULL,
    head_count int NULL
)
GO
CREATE INDEX ix_organisation_company_name ON organisation (company_name)
GO
CREATE INDEX ix_organisation_parent_ref ON organisation (parent_ref)
GO

-- A person's role at an organisation.
CREATE TABLE contact (
    contact_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    organisation_ref int NULL,
    individual_ref int NULL,
    job_title varchar(100) NULL,
    display_name varchar(200) NULL,
    contact_status int NULL,
    type int NULL,
    valid_from datetime NULL,
    valid_to datetime NULL,
    main_contact char(1) NULL,
    main_organisation char(1) NULL,
    exclude_direct_m char(1) NULL,
    rank smallint NULL
)
GO
CREATE INDEX ix_contact_organisation_ref ON contact (organisation_ref)
GO
CREATE INDEX ix_contact_individual_ref ON contact (individual_ref)
GO

-- One row per member: an individual or an organisation, with its invoice and receipt addresses.
CREATE TABLE member (
    member_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    individual_ref int NULL,
    organisation_ref int NULL,
    account_name varchar(200) NULL,
    invoice_location int NULL,
    receipt_location int NULL
)
GO
CREATE INDEX ix_member_individual_ref ON member (individual_ref)
GO
CREATE INDEX ix_member_organisation_ref ON member (organisation_ref)
GO

-- Addresses: stored once in location, attached to owners by link rows --------------------------

CREATE TABLE location (
    location_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    display_name varchar(200) NULL,
    building_number varchar(20) NULL,
    building_name varchar(100) NULL,
    address1 varchar(100) NULL,
    address2 varchar(100) NULL,
    address3 varchar(100) NULL,
    town varchar(60) NULL,
    county varchar(60) NULL,
    postcode varchar(15) NULL,
    country varchar(100) NULL,
    country_ref int NULL,
    region1 int NULL,
    region2 smallint NULL
)
GO
CREATE INDEX ix_location_postcode ON location (postcode)
GO

CREATE TABLE individual_loc (
    ind_loc_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    individual_ref int NOT NULL,
    location_ref int NOT NULL,
    type int NULL,
    differentiator varchar(100) NULL,
    main_location char(1) NULL,
    valid_from datetime NULL,
    valid_to datetime NULL,
    edit_link tinyint NULL,
    comments varchar(2000) NULL
)
GO
CREATE INDEX ix_individual_loc_individual_ref ON individual_loc (individual_ref)
GO
CREATE INDEX ix_individual_loc_location_ref ON individual_loc (location_ref)
GO

CREATE TABLE organisation_loc (
    org_loc_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    organisation_ref int NOT NULL,
    location_ref int NOT NULL,
    type int NULL,
    differentiator varchar(100) NULL,
    main_location char(1) NULL,
    valid_from datetime NULL,
    valid_to datetime NULL,
    edit_link tinyint NULL,
    comments varchar(2000) NULL
)
GO
CREATE INDEX ix_organisation_loc_organisation_ref ON organisation_loc (organisation_ref)
GO
CREATE INDEX ix_organisation_loc_location_ref ON organisation_loc (location_ref)
GO

CREATE TABLE contact_loc (
    cont_loc_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contact_ref int NOT NULL,
    location_ref int NOT NULL,
    type int NULL,
    differentiator varchar(100) NULL,
    main_location char(1) NULL,
    valid_from datetime NULL,
    valid_to datetime NULL,
    edit_link tinyint NULL,
    comments varchar(2000) NULL
)
GO
CREATE INDEX ix_contact_loc_contact_ref ON contact_loc (contact_ref)
GO
CREATE INDEX ix_contact_loc_location_ref ON contact_loc (location_ref)
GO

-- Telephone numbers and e-mail (or web) addresses of individuals, organisations and contacts -----

CREATE TABLE telephone (
    telephone_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    individual_ref int NULL,
    organisation_ref int NULL,
    Contact_Ref int NULL,
    type int NULL,
    std_code varchar(10) NULL,
    number varchar(30) NULL,
    extension varchar(10) NULL,
    main_number char(1) NULL,
    comments varchar(2000) NULL,
    valid_from datetime NULL,
    valid_to datetime NULL
)
GO
CREATE INDEX ix_telephone_individual_ref ON telephone (individual_ref)
GO
CREATE INDEX ix_telephone_organisation_ref ON telephone (organisation_ref)
GO
CREATE INDEX ix_telephone_contact_ref ON telephone (Contact_Ref)
GO
CREATE INDEX ix_telephone_type ON telephone (type)
GO

-- A type whose lookup code begins with WWW marks a web address rather than an e-mail address.
CREATE TABLE email (
    email_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    individual_ref int NULL,
    organisation_ref int NULL,
    contact_ref int NULL,
    type int NULL,
    email_address varchar(200) NULL,
    main_email char(1) NULL,
    valid_from datetime NULL,
    valid_to datetime NULL
)
GO
CREATE INDEX ix_email_individual_ref ON email (individual_ref)
GO
CREATE INDEX ix_email_organisation_ref ON email (organisation_ref)
GO
CREATE INDEX ix_email_contact_ref ON email (contact_ref)
GO
CREATE INDEX ix_email_type ON email (type)
GO

-- Lookup lists (countries, address, telephone and e-mail types, ...) ---------------------------

CREATE TABLE lookup_type (
    lookup_type_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    lookup_type_code varchar(10) NOT NULL,
    lookup_type_desc varchar(100) NULL
)
GO
CREATE UNIQUE INDEX ux_lookup_type_code ON lookup_type (lookup_type_code)
GO

CREATE TABLE lookup (
    lookup_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    lookup_type_ref int NOT NULL,
    lookup_code varchar(20) NULL,
    lookup_full_desc varchar(200) NULL,
    valid_from datetime NULL,
    valid_to datetime NULL
)
GO
CREATE INDEX ix_lookup_type_code ON lookup (lookup_type_ref, lookup_code)
GO
CREATE INDEX ix_lookup_code ON lookup (lookup_code)
GO

-- Site wording, settings and name templates ----------------------------------------------------

CREATE TABLE web_text (
    web_text_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    web_text_area varchar(50) NOT NULL,
    web_text_label varchar(100) NOT NULL,
    text_id int NOT NULL DEFAULT 1,
    web_text varchar(4000) NULL
)
GO
-- Not unique: two requests that both find a label missing may both register it.
CREATE INDEX ix_web_text_label ON web_text (web_text_area, web_text_label, text_id)
GO

CREATE TABLE web_config (
    web_config_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    global_config varchar(100) NOT NULL,
    setting varchar(1000) NULL
)
GO
CREATE UNIQUE INDEX ux_web_config_name ON web_config (global_config)
GO

CREATE TABLE app_profile (
    app_profile_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    section varchar(50) NOT NULL,
    entry varchar(50) NOT NULL,
    value varchar(1000) NULL
)
GO
CREATE UNIQUE INDEX ux_app_profile_entry ON app_profile (section, entry)
GO

-- Read-only values of rendered forms, kept until they are cleared after two days ---------------

CREATE TABLE FormValidator (
    FormValidator_REF int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FormGuid varchar(50) NOT NULL,
    Securita int NULL,
    InsertedDateTime datetime NOT NULL DEFAULT GETDATE(),
    PagePath varchar(400) NULL
)
GO
CREATE INDEX ix_formvalidator_guid ON FormValidator (FormGuid, Securita)
GO
CREATE INDEX ix_formvalidator_inserted ON FormValidator (InsertedDateTime)
GO

CREATE TABLE FormValidatorData (
    FormValidatorData_REF int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FormGuid varchar(50) NOT NULL,
    Name varchar(255) NULL,
    Value varchar(8000) NULL,
    InsertedDateTime datetime NOT NULL DEFAULT GETDATE()
)
GO
CREATE INDEX ix_formvalidatordata_guid ON FormValidatorData (FormGuid, Name)
GO
CREATE INDEX ix_formvalidatordata_inserted ON FormValidatorData (InsertedDateTime)
GO

-- Session state of the page host, shared by every serve process on the database. contents holds
-- the session's values as JSON text; expires_at is in seconds since 1970 (UTC).
CREATE TABLE web_session (
    session_id varchar(64) NOT NULL PRIMARY KEY,
    contents nvarchar(max) NOT NULL,
    timeout_minutes int NOT NULL,
    expires_at bigint NOT NULL
)
GO
CREATE INDEX ix_web_session_expires ON web_session (expires_at)
GO

-- Sign-in accounts of the site: members (member_ref names whose records they are) and the membership
-- office (role 'staff'). Passwords are kept only as Argon2id hashes; demo_only 'Y' marks the accounts
-- of the demo data, which a real site never keeps.
CREATE TABLE site_account (
    site_account_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    email_address varchar(200) NOT NULL,
    password_hash varchar(200) NOT NULL,
    role varchar(10) NOT NULL CHECK (role IN ('member', 'staff')),
    member_ref int NULL,
    display_name varchar(200) NULL,
    demo_only char(1) NULL
)
GO
CREATE UNIQUE INDEX ux_site_account_email ON site_account (email_address)
GO

-- Mail-merge fields and the permission groups that may use them --------------------------------

CREATE TABLE web_mailmerge (
    web_mailmerge_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    merge_field varchar(50) NOT NULL,
    merge_description varchar(200) NULL,
    merge_sql varchar(4000) NULL
)
GO

CREATE TABLE web_mailmerge_permission (
    web_mailmerge_permission_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    web_mailmerge_ref int NOT NULL,
    web_mailmerge_group_ref int NOT NULL
)
GO
CREATE INDEX ix_web_mailmerge_permission ON web_mailmerge_permission (web_mailmerge_group_ref, web_mailmerge_ref)
GO

-- Continuing professional development: programmes, their periods and the courses attended ------

CREATE TABLE cpd_programme (
    programme_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    description varchar(200) NULL,
    unit int NULL
)
GO

CREATE TABLE cpd_grade (
    grade_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    grade_lookup_ref int NULL
)
GO

CREATE TABLE cpd_period (
    period_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    programme_ref int NULL,
    description varchar(200) NULL
)
GO
CREATE INDEX ix_cpd_period_programme_ref ON cpd_period (programme_ref)
GO

CREATE TABLE cpd_course (
    course_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    description varchar(200) NULL
)
GO

CREATE TABLE cpd_object (
    object_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    description varchar(200) NULL
)
GO

-- A member's enrolment in a programme.
CREATE TABLE ind_programme (
    ind_prog_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    individual_ref int NULL,
    programme_ref int NOT NULL,
    value decimal(9,2) NULL,
    start_date datetime NULL,
    end_date datetime NULL,
    status int NULL,
    grade_ref int NULL
)
GO
CREATE INDEX ix_ind_programme_individual_ref ON ind_programme (individual_ref)
GO
CREATE INDEX ix_ind_programme_programme_ref ON ind_programme (programme_ref)
GO

CREATE TABLE ind_period (
    ind_period_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ind_prog_ref int NOT NULL,
    period_ref int NOT NULL,
    value decimal(9,2) NULL,
    start_date datetime NULL,
    end_date datetime NULL,
    grade_ref int NULL
)
GO
CREATE INDEX ix_ind_period_ind_prog_ref ON ind_period (ind_prog_ref)
GO
CREATE INDEX ix_ind_period_period_ref ON ind_period (period_ref)
GO

-- One course attended within a period.
CREATE TABLE ind_cpd (
    ind_CPD_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ind_period_ref int NOT NULL,
    course_ref int NOT NULL,
    value decimal(9,2) NULL,
    detail varchar(2000) NULL,
    start_date datetime NULL,
    end_date datetime NULL
)
GO
CREATE INDEX ix_ind_cpd_ind_period_ref ON ind_cpd (ind_period_ref)
GO
CREATE INDEX ix_ind_cpd_course_ref ON ind_cpd (course_ref)
GO

-- The learning object (reading, seminar, ...) through which a course was attended.
CREATE TABLE cpd_source (
    cpd_source_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ind_cpd_ref int NOT NULL,
    object_ref int NULL
)
GO
CREATE INDEX ix_cpd_source_ind_cpd_ref ON cpd_source (ind_cpd_ref)
GO

-- Reports: definitions, parameter definitions, saved page instances and their parameter values --

CREATE TABLE report (
    Report_REF int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ReportName varchar(255) NULL,
    ReportFileNameOld varchar(255) NULL,
    ReportFileNameNew varchar(255) NULL,
    ReportStatus int NOT NULL DEFAULT 1,
    ASPFileNameNew varchar(255) NULL,
    ContextUser varchar(255) NULL,
    UpdatedDateTime datetime NULL
)
GO

CREATE TABLE report_parameter_definition (
    ReportParameterDefinition_REF int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Report_REF int NOT NULL,
    ParameterName varchar(255) NULL,
    ParameterPassName varchar(255) NULL,
    ParameterDefaultValue varchar(255) NULL,
    ParameterValueType int NOT NULL DEFAULT 7,
    ParameterOrder smallint NOT NULL DEFAULT 0,
    ParameterPrompt varchar(255) NULL
)
GO
CREATE INDEX ix_report_parameter_definition_report ON report_parameter_definition (Report_REF, ParameterOrder)
GO

CREATE TABLE report_page_instance (
    ReportPageInstance_Ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Report_REF int NOT NULL,
    PageName varchar(255) NULL,
    PageReport_REF smallint NOT NULL DEFAULT 0,
    PageReportStatus int NOT NULL DEFAULT 1,
    ContextUser varchar(255) NULL,
    UpdatedDateTime datetime NULL
)
GO
CREATE INDEX ix_report_page_instance_report ON report_page_instance (Report_REF, PageReport_REF)
GO

CREATE TABLE report_parameter (
    ReportParameter_REF int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParameterName varchar(255) NULL,
    ParameterValue varchar(255) NULL,
    ParameterPrompt varchar(255) NULL,
    ParameterUserDefined bit NOT NULL DEFAULT 0,
    ParameterValueType int NOT NULL DEFAULT 7,
    ParameterContextRef varchar(255) NULL,
    ParameterPublic bit NOT NULL DEFAULT 0,
    UpdatedDateTime datetime NULL
)
GO

-- Which saved parameter row holds a page instance's value for one parameter definition.
CREATE TABLE report_page_instance_parameter (
    ReportPageInstanceParameter_REF int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ReportPageInstance_Ref int NOT NULL,
    ReportParameterDefinition_REF int NOT NULL,
    ReportParameter_REF int NOT NULL,
    UserContext varchar(255) NULL,
    UpdatedDateTime datetime NULL
)
GO
CREATE UNIQUE INDEX ux_report_page_instance_parameter
    ON report_page_instance_parameter (ReportPageInstance_Ref, ReportParameterDefinition_REF)
GO
CREATE INDEX ix_report_page_instance_parameter_param ON report_page_instance_parameter (ReportParameter_REF)
GO

-- Postcode lookup of the demo site's address forms: the addresses of each postcode, found by the
-- postcode in upper case without blanks (postcode_key).
CREATE TABLE postcode (
    postcode_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    postcode_key varchar(15) NOT NULL,
    address1 varchar(100) NULL,
    address2 varchar(100) NULL,
    address3 varchar(100) NULL,
    town varchar(60) NULL,
    county varchar(60) NULL,
    postcode varchar(15) NOT NULL,
    country varchar(100) NULL
)
GO
CREATE INDEX ix_postcode_key ON postcode (postcode_key)
GO
